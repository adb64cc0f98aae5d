#include "platform/runtime/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/runtime/runtimeerror.h"

namespace plat {

namespace {

[[noreturn]] void RaiseFileError(int systemError) { Raise(FileErrorNumber(systemError)); }

// Closes the descriptor on every way out, and removes the temporary file unless it was
// renamed into place.
class TemporaryFile {
public:
  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
  }
  int fd = -1;
  std::string name;
};

// A missing folder is a path error, a missing file in an existing folder a file error.
[[noreturn]] void RaiseMissing(const std::string& path, int systemError) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (systemError == ENOENT && !parent.empty() && !std::filesystem::is_directory(parent, ec)) Raise(errPathNotFound);
  RaiseFileError(systemError);
}

// ".NAME." followed by 1 to 10 digits and ".tmp": the temporary files of saves of NAME.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  const std::string head = "." + name + ".";
  if (entry.size() <= head.size() + 4 || !entry.starts_with(head) || !entry.ends_with(".tmp")) return false;
  const std::string_view digits = entry.substr(head.size(), entry.size() - head.size() - 4);
  return digits.size() <= 10 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the temporary files of earlier saves of `name` in `folder` that nobody holds locked:
// those of saves that were killed before their rename. A save under way holds its lock.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Only the regular file still under that name, and only when no save holds it.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Makes a rename in `folder` lasting. A file system that cannot sync a folder has nothing to sync;
// the file itself is synced already, so a failure here is not the save's.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string TargetOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  const auto target = std::filesystem::weakly_canonical(path, ec);
  if (ec) return path;
  return target.string();
}

}  // namespace

int FileErrorNumber(int systemError) {
  switch (systemError) {
    case ENOENT:
      return errFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return errPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return errPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return errDiskFull;
    case EISDIR:
      return errPathFileAccess;
    case EIO:
      return errDeviceIO;
    default:
      return errPathFileAccess;
  }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void CheckRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) RaiseMissing(path, errno);
  if (!S_ISREG(st.st_mode)) Raise(errPathFileAccess);
}

std::string ReadWholeFile(const std::string& path) { return ReadFileStart(path, SIZE_MAX); }

std::string ReadFileStart(const std::string& path, size_t maxBytes) {
  CheckRegularFile(path);
  // Not blocking on the open either: what is there may have changed since the check, and is
  // checked again below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseMissing(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Raise(errPathFileAccess);
  }
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      RaiseFileError(e);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

FileReplacement::FileReplacement(const std::string& path) : target_(TargetOf(path)) {
  std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  if (folder.empty()) folder = ".";
  folder_ = folder.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) Raise(errPathNotFound);
  if (std::filesystem::is_directory(target_, ec)) Raise(errPathFileAccess);

  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;

  const std::string name = std::filesystem::path(target_).filename().string();
  RemoveLeftovers(folder, name);

  TemporaryFile temp;
  std::random_device random;
  const std::string base = (folder / ("." + name)).string();
  for (int attempt = 0; temp.fd < 0; ++attempt) {
    const std::string tempName = base + "." + std::to_string(random() % 1000000000u) + ".tmp";
    temp.fd = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (temp.fd >= 0) {
      // Held until the descriptor closes (or the process ends): a live save is no leftover. Another
      // save's clean-up may have taken the new file in the instant before; it removes it then.
      // A file system without locks has no clean-up either (it takes no lock on a leftover).
      if (::flock(temp.fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        temp.name = tempName;
      } else if (attempt > 100) {
        Raise(errPathFileAccess);
      } else {
        ::close(temp.fd);
        temp.fd = -1;
      }
    } else if (errno != EEXIST || attempt > 100) {
      RaiseFileError(errno);
    }
  }
  if (replacing) ::fchmod(temp.fd, old.st_mode & 07777);
  fd_ = std::exchange(temp.fd, -1);
  temporary_ = std::exchange(temp.name, std::string());
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Write(std::string_view bytes) { WriteAll(fd_, bytes); }

void FileReplacement::Commit() {
  if (temporary_.empty()) Raise(errBadFileNameOrNumber);
  if (::fsync(fd_) != 0) RaiseFileError(errno);
  // Renamed while still open, so its lock keeps another save's clean-up away from it until it
  // has its name; the sync above has written every byte, so closing it can no longer fail a save.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError(errno);
  temporary_.clear();
  SyncFolder(folder_);
}

void ReplaceFileWith(const std::string& path, const std::function<void(int fd)>& write) {
  FileReplacement replacement(path);
  write(replacement.Descriptor());
  replacement.Commit();
}

void WriteAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    written += static_cast<size_t>(put);
  }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  ReplaceFileWith(path, [&](int fd) { WriteAll(fd, bytes); });
}

StartingFile InstallStartingFile(std::string_view made, const std::string& target, const std::string& record) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(target, ec);
  if (!std::filesystem::exists(status)) {
    ReplaceFile(target, made);
    ReplaceFile(record, made);
    return StartingFile::Installed;
  }
  // A folder, a pipe or a link to nothing in its place is nothing the build made.
  if (!IsRegularFile(target)) return StartingFile::KeptOwn;
  const std::string previous = IsRegularFile(record) ? ReadWholeFile(record) : std::string();
  const std::string present = ReadFileStart(target, std::max(made.size(), previous.size()) + 1);
  if (present == made) {
    if (previous != made) ReplaceFile(record, made);
    return StartingFile::Current;
  }
  if (!IsRegularFile(record) || present != previous) return StartingFile::KeptOwn;
  ReplaceFile(target, made);
  ReplaceFile(record, made);
  return StartingFile::Updated;
}

}  // namespace plat
