#include "platform/runtime/fileoperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/runtimeerror.h"

namespace plat::saving {

void OwnedFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

void ForEachEntry(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<void(int folderFd, const char* name)>& each) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (matches(entry->d_name)) each(dirFd, entry->d_name);
  }
  ::closedir(dir);
}

bool OnReadOnlyDisk(const std::string& path) {
  struct statvfs disk {};
  return ::statvfs(path.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

int OpenTarget(const std::string& target, int access) {
  return ::open(target.c_str(), access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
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

// A file system that cannot sync a folder has nothing to sync; the file itself is synced
// already, so a failure here is not the save's.
void SyncFolder(const std::filesystem::path& folder) {
  const OwnedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

}  // namespace

bool CopyAccessAcl(int from, int to) {
  std::string acl(256, '\0');
  for (;;) {
    const ssize_t size = ::fgetxattr(from, kAccessAcl, acl.data(), acl.size());
    if (size >= 0) {
      acl.resize(static_cast<size_t>(size));
      break;
    }
    if (errno == ERANGE && acl.size() < (1u << 20)) {
      acl.resize(acl.size() * 4);
      continue;
    }
    // No ACL (or none on its disk): the file's mode says it all, and the new file's must too.
    if (errno == ENODATA || errno == ENOTSUP) {
      RemoveAccessAcl(to);
      return true;
    }
    return false;
  }
  return ::fsetxattr(to, kAccessAcl, acl.data(), acl.size(), 0) == 0;
}

void RemoveAccessAcl(int fd) { ::fremovexattr(fd, kAccessAcl); }

}  // namespace plat::saving
