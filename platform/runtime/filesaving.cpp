#include "platform/runtime/filesaving.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>

#include "platform/runtime/filestore.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat::saving {

namespace {

// The longest name a folder takes, in bytes. A temporary file's name adds two dots, a number of
// at most nine digits and ".tmp" to the name it stands for.
constexpr size_t kNameMax = 255;
constexpr size_t kTemporaryNameExtra = 2 + 9 + 4;

}  // namespace

void RaiseFileError(int systemError) { Raise(FileErrorNumber(systemError)); }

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

// Whether `entry` is `head` followed by 1 to 10 digits and `tail`.
bool IsNumbered(std::string_view entry, const std::string& head, std::string_view tail) {
  if (entry.size() <= head.size() + tail.size() || !entry.starts_with(head) || !entry.ends_with(tail)) return false;
  const std::string_view digits = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  return digits.size() <= 10 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// ".STEM." followed by 1 to 10 digits and ".tmp": the temporary files of saves of NAME.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  return IsNumbered(entry, "." + TemporaryStem(name) + ".", ".tmp");
}

}  // namespace

// A new file ".STEM.DIGITS.tmp" in `folder` for NAME, of mode `mode` (less the umask), open for
// reading and writing and locked: held until the descriptor closes (or the process ends), so a
// live save is no leftover. Another save's clean-up may have taken the new file in the instant
// before; it removes it then, and another name is tried. A file system without locks has no
// clean-up either (it takes no lock on a leftover). The descriptor, or -errno when none could be
// made (-EEXIST after a hundred names taken).
int MakeLockedTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& made) {
  std::random_device random;
  const std::string base = JoinPath(folder, "." + TemporaryStem(name));
  for (int attempt = 0; attempt <= 100; ++attempt) {
    const std::string tempName = base + "." + std::to_string(random() % kTemporaryNumbers) + ".tmp";
    const int fd = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno != EEXIST) return -errno;
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
      made = tempName;
      return fd;
    }
    ::close(fd);
  }
  return -EEXIST;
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

void RemoveUnheld(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches) {
  ForEachEntry(folder, matches, [](int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    // Only the regular file still under that name, and only when no save holds it.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(dirFd, name, 0);
    ::close(fd);
  });
}

void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name) {
  RemoveUnheld(folder, [&](std::string_view entry) { return IsTemporaryOf(entry, name); });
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

bool FolderRefused(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

// A file that could be saved only where its folder may be written: the folder is the cause.
void RaiseFolderRefused(const std::string& folder, int systemError) {
  const int number = FileErrorNumber(systemError);
  Raise(number, ErrorDescription(number) + ": the folder \"" + folder + "\" may not be written");
}

// Another file (or something else) took the name of the one checked when the save began: it is
// not written through.
void RaiseReplaced(const std::string& target) {
  Raise(errPathFileAccess,
        ErrorDescription(errPathFileAccess) + ": \"" + target + "\" was replaced by another file while it was being saved");
}

bool DiskFull(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

void RaiseTemporaryFolderFull(const std::string& temporaryFolder, const std::string& folder) {
  Raise(errDiskFull, ErrorDescription(errDiskFull) + ": the temporary folder \"" + temporaryFolder +
                         "\" is full (the save needs room there, as the folder \"" + folder + "\" may not be written)");
}

void RaiseUnreadable(const std::string& target, const std::string& folder) {
  std::string description = ErrorDescription(errPermissionDenied) + ": \"" + target + "\" may not be read, which its save needs";
  if (!folder.empty()) description += ", as its folder \"" + folder + "\" may not be written";
  Raise(errPermissionDenied, description);
}

std::string PrivateFolderOrNone() {
  try {
    return LastingTempFolder();
  } catch (const RuntimeError&) {
    return {};
  }
}

}  // namespace plat::saving
