#include "platform/runtime/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "platform/runtime/paths.h"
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

// Whether `entry` is `head` followed by 1 to 10 digits and `tail`.
bool IsNumbered(std::string_view entry, const std::string& head, std::string_view tail) {
  if (entry.size() <= head.size() + tail.size() || !entry.starts_with(head) || !entry.ends_with(tail)) return false;
  const std::string_view digits = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  return digits.size() <= 10 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".STEM." followed by 1 to 10 digits and ".tmp": the temporary files of saves of NAME.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  return IsNumbered(entry, "." + TemporaryStem(name) + ".", ".tmp");
}

// "STEM." followed by 1 to 10 digits and ".bak": the copies of NAME's old contents that writes in
// place take.
bool IsBackupOf(std::string_view entry, const std::string& name) {
  return IsNumbered(entry, TemporaryStem(name) + ".", ".bak");
}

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

std::function<void(InPlaceStep)>& StepHook() {
  static std::function<void(InPlaceStep)> hook;
  return hook;
}

void Step(InPlaceStep step) {
  if (StepHook()) StepHook()(step);
}

// The name a copy of the old contents of `file` (of status `st`) takes in the private temporary
// folder, which holds the copies of files from every folder: the file's device and inode before
// its name, so that the opening of that file finds them.
std::string KeyedName(const struct stat& st, const std::string& name) {
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
         std::to_string(static_cast<unsigned long long>(st.st_ino)) + "." + name;
}

// Whether the error of a file that could not be made says that its folder may not be written.
bool FolderRefused(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

// A file that could be saved only where its folder may be written: the folder is the cause.
[[noreturn]] void RaiseFolderRefused(const std::string& folder, int systemError) {
  const int number = FileErrorNumber(systemError);
  Raise(number, ErrorDescription(number) + ": the folder \"" + folder + "\" may not be written");
}

// Another file (or something else) took the name of the one checked when the save began: it is
// not written through.
[[noreturn]] void RaiseReplaced(const std::string& target) {
  Raise(errPathFileAccess,
        ErrorDescription(errPathFileAccess) + ": \"" + target + "\" was replaced by another file while it was being saved");
}

// The copy of a file's old contents that a write in place takes first: "NAME.DIGITS.bak" beside
// it, or, in a folder that may not be written, "DEVICE-INODE.NAME.DIGITS.bak" in the private
// temporary folder. It is copied whole under a temporary name first and takes its ".bak" name
// once it is synced, so a ".bak" is always whole. Nobody the file does not let read it may read
// the copy: it has the file's group where the saver may give it, else no group or other bits.
// Locked while the save lasts, so that an opening tells a live save's copy from one a save left.
// Removed when it is dropped, unless kept: a copy that could not be put back is the only good one
// left.
class Backup {
public:
  Backup(const std::string& folder, const std::string& name) : folder_(folder), name_(name) {
    fd = MakeLockedTemporary(folder, name, 0600, path);
    if (fd < 0) RaiseFileError(-fd);
  }
  // Copies the contents of `from`, the file of status `st`, and gives the copy its ".bak" name.
  void Take(int from, const struct stat& st) {
    mode_t mode = 0600;
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_gid == st.st_gid || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0))
      mode |= st.st_mode & 0444;
    ::fchmod(fd, mode);
    CopyContents(from, fd);
    Step(InPlaceStep::BackupCopied);
    std::random_device random;
    const std::string base = JoinPath(folder_, TemporaryStem(name_));
    for (int attempt = 0;; ++attempt) {
      const std::string bak = base + "." + std::to_string(random() % kTemporaryNumbers) + ".bak";
      // Never over another copy: that may be the only good one of an earlier save.
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bak.c_str(), RENAME_NOREPLACE) == 0) {
        path = bak;
        break;
      }
      if (errno == EINVAL) {  // a file system that cannot rename so: a new name, then the old one goes
        if (::link(path.c_str(), bak.c_str()) == 0) {
          ::unlink(path.c_str());
          path = bak;
          break;
        }
      }
      if (errno != EEXIST || attempt > 100) RaiseFileError(errno);
    }
    // The copy's name lasts before the file is touched: after a power cut it is found there.
    SyncFolder(folder_);
  }
  ~Backup() {
    if (fd >= 0) ::close(fd);
    if (!kept && !path.empty()) ::unlink(path.c_str());
  }
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;
  int fd = -1;
  std::string path;
  bool kept = false;

private:
  std::string folder_, name_;
};

// What a write in place found at the file's name.
enum class InPlace { Written, Gone, Changed };

// Writes the contents of `from` over the file `target` where it is, for a file that keeps its
// owner, group and other names only so, and only over the file checked when the save began
// (`checked`): another one put in its place meanwhile is not written through. The file is locked
// while it is written, so that two writes in place of one file, each waiting for the other, leave
// one of them whole. Its old contents are copied first (beside it, else in the private temporary
// folder `privateFolder` where the folder may not be written); a write that fails puts them back,
// and raises what the write met; should even that fail, IncompleteFileError names the copy.
InPlace WriteInPlace(const std::string& target, dev_t checkedDevice, ino_t checkedInode,
                     const std::string& privateFolder, int from) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return InPlace::Gone;
    if (errno == ENXIO || errno == ELOOP) return InPlace::Changed;
    RaiseFileError(errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseFileError(errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != checkedDevice || st.st_ino != checkedInode) return InPlace::Changed;
  // Held until the descriptor closes. A file system without locks writes without one.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }

  const std::filesystem::path named(target);
  std::string folder = named.parent_path().string(), name = named.filename().string();
  if (folder.empty()) folder = ".";
  if (!privateFolder.empty()) {
    folder = privateFolder;
    name = KeyedName(st, name);
    RemoveLeftovers(folder, name);
  }
  Backup backup(folder, name);
  backup.Take(fd, st);
  try {
    Step(InPlaceStep::BackupTaken);
    CopyContents(from, fd);
    Step(InPlaceStep::Written);
  } catch (const RuntimeError& failure) {
    try {
      Step(InPlaceStep::PuttingBack);
      CopyContents(backup.fd, fd);
    } catch (const RuntimeError&) {
      backup.kept = true;
      throw IncompleteFileError(failure.number(),
                                failure.description() + "; \"" + target + "\" may be incomplete: its contents from before the save are in \"" +
                                    backup.path + "\"",
                                backup.path);
    }
    throw;
  }
  return InPlace::Written;
}

// The private temporary folder, "" where there is none to be had.
std::string PrivateFolderOrNone() {
  try {
    return UserTempFolder();
  } catch (const RuntimeError&) {
    return {};
  }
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

  // A new file's temporary file has the mode the file will have; one that replaces a file is
  // private until it has that file's owner and group, and with them its mode: the new contents
  // are never open to more users than the old ones.
  TemporaryFile temp;
  temp.fd = MakeLockedTemporary(folder_, name, replacing ? 0600 : 0666, temp.name);
  if (temp.fd < 0) {
    const int refusal = -temp.fd;
    // A file its user may write in a folder they may not is written in place, from a temporary
    // file in the private temporary folder, which keeps the copy of its old contents too.
    if (!replacing || !FolderRefused(refusal)) RaiseFileError(refusal);
    privateFolder_ = PrivateFolderOrNone();
    if (privateFolder_.empty()) RaiseFolderRefused(folder_, refusal);
    RemoveLeftovers(privateFolder_, name);
    temp.fd = MakeLockedTemporary(privateFolder_, name, 0600, temp.name);
    if (temp.fd < 0) RaiseFolderRefused(folder_, refusal);
  }
  // A file that cannot get its owner and group so, or whose other names a rename would part
  // from it, is written in place at Commit.
  if (replacing) inPlace_ = !privateFolder_.empty() || old.st_nlink > 1 || !GiveOwnerAndMode(temp.fd, old);
  if (inPlace_) {
    // Its old contents are copied first, so a file its user may not read is refused now, before
    // the caller makes what it would write. Where its folder may not be written either, that
    // folder is the cause.
    const int fd = ::open(target_.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENXIO || errno == ELOOP) RaiseReplaced(target_);
      if (!privateFolder_.empty()) RaiseFolderRefused(folder_, errno);
      RaiseFileError(errno);
    }
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == old.st_dev && opened.st_ino == old.st_ino;
    ::close(fd);
    if (!same) RaiseReplaced(target_);
    checkedDevice_ = old.st_dev;
    checkedInode_ = old.st_ino;
  }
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
  if (inPlace_) {
    switch (WriteInPlace(target_, checkedDevice_, checkedInode_, privateFolder_, fd_)) {
      case InPlace::Written:
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return;
      case InPlace::Changed:
        RaiseReplaced(target_);
      case InPlace::Gone:
        // Where the file has gone meanwhile, the new one takes its name as any new file does,
        // where its folder takes one.
        if (!privateFolder_.empty()) RaiseFolderRefused(folder_, EACCES);
        break;
    }
  }
  // Renamed while still open, so its lock keeps another save's clean-up away from it until it
  // has its name; the sync above has written every byte, so closing it can no longer fail a save.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError(errno);
  temporary_.clear();
  SyncFolder(folder_);
}

IncompleteFileError::IncompleteFileError(int number, std::string description, std::string backup)
    : RuntimeError(number, std::move(description)), backup_(std::move(backup)) {}

void SetInPlaceStepHook(std::function<void(InPlaceStep)> hook) { StepHook() = std::move(hook); }

namespace {

// The copies in `folder` that `matches` takes and no save under way holds, with their times.
void AddLeftBackups(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                    std::vector<std::pair<timespec, std::string>>& found) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!matches(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // A copy its user may not open is told too: it is no less left behind.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool live = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    if (!live) found.emplace_back(st.st_mtim, JoinPath(folder, entry->d_name));
  }
  ::closedir(dir);
}

}  // namespace

std::vector<std::string> LeftBackupsOf(const std::string& path) {
  std::string target;
  try {
    target = FileNamedBy(path);
  } catch (const RuntimeError&) {
    return {};
  }
  const std::filesystem::path named(target);
  const std::string name = named.filename().string();
  std::string folder = named.parent_path().string();
  if (folder.empty()) folder = ".";
  std::vector<std::pair<timespec, std::string>> found;
  AddLeftBackups(folder, [&](std::string_view entry) { return IsBackupOf(entry, name); }, found);
  // Those of a file in a folder that may not be written, by the file's device and inode.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (const std::string privateFolder = PrivateFolderOrNone(); !privateFolder.empty() && privateFolder != folder) {
      const std::string keyed = KeyedName(st, name);
      AddLeftBackups(privateFolder, [&](std::string_view entry) { return IsBackupOf(entry, keyed); }, found);
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second < b.second;
  });
  std::vector<std::string> paths;
  for (auto& [time, file] : found) paths.push_back(std::move(file));
  return paths;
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
