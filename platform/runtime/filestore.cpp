#include "platform/runtime/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

// The longest name a folder takes, in bytes. A temporary file's name adds two dots, a number of
// at most nine digits and ".tmp" to the name it stands for.
constexpr size_t kNameMax = 255;
constexpr uint32_t kTemporaryNumbers = 1000000000u;
constexpr size_t kTemporaryNameExtra = 2 + 9 + 4;

// What stands for NAME in the names of its temporary files: NAME itself, or as much of it as
// leaves room for the rest within a name's 255 bytes, cut between two characters. So every name
// a folder takes can be saved; two long names that begin alike share their leftovers, which only
// ever removes the files of saves that were killed.
std::string TemporaryStem(const std::string& name) {
  const size_t room = kNameMax - kTemporaryNameExtra;
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// ".STEM." followed by 1 to 10 digits and ".tmp": the temporary files of saves of NAME.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  const std::string head = "." + TemporaryStem(name) + ".";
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

// The file `path` names: through a link, the file the link points to (there or not, so a link
// to a file yet to be made makes it), through a chain of links the last one's. A chain longer
// than the system follows itself is a loop: "Path not found", as opening it would be, with the
// cause, since the path is there to see.
std::string FileNamedBy(const std::string& path) {
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (links == kMaxLinks) {
      Raise(errPathNotFound, ErrorDescription(errPathNotFound) + ": the links of \"" + path + "\" form a loop");
    }
    std::string points(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), points.data(), points.size());
    if (length < 0) RaiseFileError(errno);
    points.resize(static_cast<size_t>(length));
    const std::filesystem::path next(points);
    current = next.is_absolute() ? points : (std::filesystem::path(current).parent_path() / next).string();
  }
}

// What is there instead of a file, for a message that says so.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no file";
}

[[noreturn]] void RaiseNotAFile(const std::string& path, mode_t mode) {
  Raise(errPathFileAccess, ErrorDescription(errPathFileAccess) + ": \"" + path + "\" is " + KindOf(mode) + ", not a file");
}

// Whether there is a file at `target` to replace (its status then in `old`), refusing what may
// not be replaced so. Only a regular file: a rename would put a file in place of a folder, a
// pipe, a socket or a device. And only one its user may write: the rename asks the folder, not
// the file, so the file itself is opened for writing (without truncating it), which meets every
// refusal a write into it would meet: its mode, a read-only disk, an immutable file, a program
// running from it. A file with no write bit for anyone is one its user made read-only, as other
// systems mark a file with their read-only attribute: refused also for the superuser, whom the
// mode alone does not stop.
bool CheckReplaceable(const std::string& target, struct stat& old) {
  if (::lstat(target.c_str(), &old) != 0) {
    if (errno == ENOENT) return false;
    RaiseFileError(errno);
  }
  if (!S_ISREG(old.st_mode)) RaiseNotAFile(target, old.st_mode);
  if ((old.st_mode & 0222) == 0) Raise(errPermissionDenied);
  // Not waited on, nor followed, should something else have taken its place in the meantime.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO || errno == ELOOP) Raise(errPathFileAccess);
    RaiseFileError(errno);
  }
  const bool regular = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
  ::close(fd);
  if (!regular) RaiseNotAFile(target, old.st_mode);
  return true;
}

// Gives the new file `fd` the owner, group and mode of the old one; false where it may not be
// given them. The superuser may give any owner and group; a user keeps the file their own and
// may give it a group they belong to.
bool GiveOwnerAndMode(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  // After the owner: a change of owner takes the set-user and set-group bits away.
  ::fchmod(fd, old.st_mode & 07777);
  return true;
}

// Writes the whole contents of `from` over those of `to` from its start, cuts `to` to their
// length and syncs it.
void CopyContents(int from, int to) {
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno);
    }
    if (got == 0) break;
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = ::pwrite(to, buffer + written, static_cast<size_t>(got - written), at + written);
      if (put < 0) {
        if (errno == EINTR) continue;
        RaiseFileError(errno);
      }
      written += put;
    }
    at += got;
  }
  if (::ftruncate(to, at) != 0 || ::fsync(to) != 0) RaiseFileError(errno);
}

// The copy of a file's old contents that a write in place takes first: "NAME.DIGITS.bak" beside
// it, readable as the file is. Removed when it is dropped, unless kept: a copy that could not be
// put back is the only good one left.
class Backup {
public:
  Backup(const std::filesystem::path& folder, const std::string& name, mode_t mode) {
    std::random_device random;
    const std::string base = (folder / TemporaryStem(name)).string();
    for (int attempt = 0; fd < 0; ++attempt) {
      path = base + "." + std::to_string(random() % kTemporaryNumbers) + ".bak";
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseFileError(errno);
    }
    ::fchmod(fd, (mode & 0444) | 0600);
  }
  ~Backup() {
    ::close(fd);
    if (!kept) ::unlink(path.c_str());
  }
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;
  int fd = -1;
  std::string path;
  bool kept = false;
};

// Writes the contents of `from` over the file `target` where it is, for a file that keeps its
// owner, group and other names only so. Its old contents are copied beside it first; a write that
// fails puts them back, and raises what the write met. False, with nothing written, when the file
// has gone in the meantime.
bool WriteInPlace(const std::string& target, const std::filesystem::path& folder, int from) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    if (errno == ENXIO || errno == ELOOP) Raise(errPathFileAccess);
    RaiseFileError(errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseFileError(errno);
  if (!S_ISREG(st.st_mode)) RaiseNotAFile(target, st.st_mode);

  Backup backup(folder, std::filesystem::path(target).filename().string(), st.st_mode);
  CopyContents(fd, backup.fd);
  // The copy's name lasts before the file is touched: after a power cut it is found beside it.
  SyncFolder(folder);
  try {
    CopyContents(from, fd);
  } catch (const RuntimeError& failure) {
    try {
      CopyContents(backup.fd, fd);
    } catch (const RuntimeError&) {
      backup.kept = true;
      Raise(failure.number(), failure.description() + "; the old contents of \"" + target + "\" are kept in \"" +
                                  backup.path + "\"");
    }
    throw;
  }
  return true;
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

FileReplacement::FileReplacement(const std::string& path) : target_(FileNamedBy(path)) {
  std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  if (folder.empty()) folder = ".";
  folder_ = folder.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) Raise(errPathNotFound);

  struct stat old {};
  const bool replacing = CheckReplaceable(target_, old);

  const std::string name = std::filesystem::path(target_).filename().string();
  RemoveLeftovers(folder, name);

  TemporaryFile temp;
  std::random_device random;
  const std::string base = (folder / ("." + TemporaryStem(name))).string();
  for (int attempt = 0; temp.fd < 0; ++attempt) {
    const std::string tempName = base + "." + std::to_string(random() % kTemporaryNumbers) + ".tmp";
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
  // A file that cannot get its owner and group so, or whose other names a rename would part
  // from it, is written in place at Commit.
  if (replacing) inPlace_ = old.st_nlink > 1 || !GiveOwnerAndMode(temp.fd, old);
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
  // Where the file has gone meanwhile, the new one takes its name as any new file does.
  if (inPlace_ && WriteInPlace(target_, folder_, fd_)) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return;
  }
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
