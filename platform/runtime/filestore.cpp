#include "platform/runtime/filestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>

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

std::string ReadWholeFile(const std::string& path) { return ReadFileStart(path, SIZE_MAX); }

std::string ReadFileStart(const std::string& path, size_t maxBytes) {
  // Not blocking on the open, so a pipe or device given as a file name is refused below rather
  // than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    // A missing folder is a path error, a missing file in an existing folder a file error.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (e == ENOENT && !parent.empty() && !std::filesystem::is_directory(parent, ec)) Raise(errPathNotFound);
    RaiseFileError(e);
  }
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

void ReplaceFileWith(const std::string& path, const std::function<void(int fd)>& write) {
  const std::string target = TargetOf(path);
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) Raise(errPathNotFound);
  if (std::filesystem::is_directory(target, ec)) Raise(errPathFileAccess);

  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;

  TemporaryFile temp;
  std::random_device random;
  const std::string base = (folder / ("." + std::filesystem::path(target).filename().string())).string();
  for (int attempt = 0; temp.fd < 0; ++attempt) {
    const std::string name = base + "." + std::to_string(random() % 1000000000u) + ".tmp";
    temp.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (temp.fd >= 0) {
      temp.name = name;
    } else if (errno != EEXIST || attempt > 100) {
      RaiseFileError(errno);
    }
  }
  if (replacing) ::fchmod(temp.fd, old.st_mode & 07777);

  write(temp.fd);
  if (::fsync(temp.fd) != 0) RaiseFileError(errno);
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0) RaiseFileError(errno);
  if (::rename(temp.name.c_str(), target.c_str()) != 0) RaiseFileError(errno);
  temp.name.clear();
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

}  // namespace plat
