#include "platform/runtime/filestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/runtime/filesaving.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

using namespace saving;

namespace {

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
// mode alone does not stop. The descriptor it opened, -1 where there is no file: it is the one
// whose ACL the new file takes.
int CheckReplaceable(const std::string& target, struct stat& old) {
  if (::lstat(target.c_str(), &old) != 0) {
    if (errno == ENOENT) return -1;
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
  if (::fstat(fd, &old) != 0 || !S_ISREG(old.st_mode)) {
    ::close(fd);
    RaiseNotAFile(target, old.st_mode);
  }
  return fd;
}

// Gives the new file `fd` the owner, group, ACL and mode of the old one (open as `oldFd`); false
// where it may not be given them. The superuser may give any owner and group; a user keeps the
// file their own and may give it a group they belong to.
bool GiveOwnerAndMode(int fd, int oldFd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  if (!CopyAccessAcl(oldFd, fd)) return false;
  // After the owner: a change of owner takes the set-user and set-group bits away.
  ::fchmod(fd, old.st_mode & 07777);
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
  const int oldFd = CheckReplaceable(target_, old);
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{oldFd};
  replacing_ = oldFd >= 0;

  const std::string name = std::filesystem::path(target_).filename().string();
  RemoveLeftovers(folder, name);

  // A new file's temporary file has the mode the file will have; one that replaces a file is
  // private until it has that file's owner and group, and with them its mode: the new contents
  // are never open to more users than the old ones.
  TemporaryFile temp;
  temp.fd = MakeLockedTemporary(folder_, name, replacing_ ? 0600 : 0666, temp.name);
  if (temp.fd < 0) {
    const int refusal = -temp.fd;
    // A file its user may write in a folder they may not is written in place, from a temporary
    // file in the lasting private temporary folder, which keeps the copy of its old contents too.
    if (!replacing_ || !FolderRefused(refusal)) RaiseFileError(refusal);
    privateFolder_ = PrivateFolderOrNone();
    if (privateFolder_.empty()) RaiseFolderRefused(folder_, refusal);
    RemoveLeftovers(privateFolder_, name);
    temp.fd = MakeLockedTemporary(privateFolder_, name, 0600, temp.name);
    if (temp.fd < 0 && DiskFull(-temp.fd)) RaiseTemporaryFolderFull(privateFolder_, folder_);
    if (temp.fd < 0) RaiseFolderRefused(folder_, refusal);
  }
  // A file that cannot get its owner and group so, or whose other names a rename would part
  // from it, is written in place at Commit.
  if (replacing_) {
    inPlace_ = !privateFolder_.empty() || old.st_nlink > 1 || !GiveOwnerAndMode(temp.fd, oldFd, old);
    checkedDevice_ = old.st_dev;
    checkedInode_ = old.st_ino;
  }
  if (inPlace_) {
    // Its temporary file is no more than the saver's own: whatever its folder's default ACL gave.
    RemoveAccessAcl(temp.fd);
    ::fchmod(temp.fd, 0600);
    // Its old contents are copied first, so a file its user may not read is refused now, before
    // the caller makes what it would write.
    inplace::CheckWritable(target_, folder_, privateFolder_, old);
  }
  fd_ = std::exchange(temp.fd, -1);
  temporary_ = std::exchange(temp.name, std::string());
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Write(std::string_view bytes) {
  Fill([&](int fd) { WriteAll(fd, bytes); });
}

void FileReplacement::Fill(const std::function<void(int fd)>& write) {
  try {
    write(fd_);
  } catch (const RuntimeError& error) {
    // A full disk there is the temporary folder's, not the file's.
    if (!privateFolder_.empty() && error.number() == errDiskFull) RaiseTemporaryFolderFull(privateFolder_, folder_);
    throw;
  }
}

void FileReplacement::Commit() {
  if (temporary_.empty()) Raise(errBadFileNameOrNumber);
  Fill([](int fd) {
    if (::fsync(fd) != 0) RaiseFileError(errno);
  });
  if (inPlace_) {
    switch (inplace::Write(target_, checkedDevice_, checkedInode_, privateFolder_, fd_)) {
      case inplace::Outcome::Written:
        ::unlink(temporary_.c_str());
        temporary_.clear();
        Done();
        return;
      case inplace::Outcome::Changed:
        RaiseReplaced(target_);
      case inplace::Outcome::Gone:
        // Where the file has gone meanwhile, the new one takes its name as any new file does,
        // where its folder takes one.
        if (!privateFolder_.empty()) RaiseFolderRefused(folder_, EACCES);
        BecomeNewFile();
        break;
    }
  }
  // Renamed while still open, so its lock keeps another save's clean-up away from it until it
  // has its name; the sync above has written every byte, so closing it can no longer fail a save.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError(errno);
  temporary_.clear();
  SyncFolder(folder_);
  Done();
}

void FileReplacement::BecomeNewFile() {
  // A new temporary file, made as a new file is made (the umask, the folder's default ACL),
  // takes the contents from the private one.
  TemporaryFile fresh;
  fresh.fd = MakeLockedTemporary(folder_, std::filesystem::path(target_).filename().string(), 0666, fresh.name);
  if (fresh.fd < 0) RaiseFileError(-fresh.fd);
  CopyContents(fd_, fresh.fd);
  ::close(std::exchange(fd_, std::exchange(fresh.fd, -1)));
  ::unlink(temporary_.c_str());
  temporary_ = std::exchange(fresh.name, std::string());
}

void FileReplacement::Done() {
  // The copies of the file that unfinished saves left are told until a save of it finishes.
  std::vector<struct stat> files;
  if (replacing_) {
    struct stat before {};
    before.st_dev = checkedDevice_;
    before.st_ino = checkedInode_;
    files.push_back(before);
  }
  if (struct stat now {}; ::stat(target_.c_str(), &now) == 0) files.push_back(now);
  inplace::RemoveLeftBackups(target_, files);
}

void ReplaceFileWith(const std::string& path, const std::function<void(int fd)>& write) {
  FileReplacement replacement(path);
  replacement.Fill(write);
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