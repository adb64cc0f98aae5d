#include "platform/runtime/filereading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/fileoperations.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

namespace {

// A missing folder is a path error, a missing file in an existing folder a file error.
[[noreturn]] void RaiseMissing(const std::string& path, int systemError) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (systemError == ENOENT && !parent.empty() && !std::filesystem::is_directory(parent, ec)) Raise(errPathNotFound);
  saving::RaiseFileError(systemError);
}

}  // namespace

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
  const saving::OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) RaiseMissing(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) Raise(errPathFileAccess);
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      saving::RaiseFileError(errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

}  // namespace plat
