#include "platform/runtime/filereplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/fileoperations.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/madefiles.h"
#include "platform/runtime/ownmark.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

using namespace saving;

namespace {

// A temporary file made for a save: closed on every way out, and removed unless it was renamed
// into place (its name given up).
struct TemporaryFile {
  ~TemporaryFile() {
    if (!name.empty() && ::unlink(name.c_str()) == 0 && fd) RemoveOwnMark(fd.get());
  }
  OwnedFd fd;
  std::string name;
};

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
// mode alone does not stop. The descriptor it opened, none where there is no file: it is the one
// whose ACL the new file takes.
OwnedFd CheckReplaceable(const std::string& target, struct stat& old) {
  if (::lstat(target.c_str(), &old) != 0) {
    if (errno == ENOENT) return {};
    RaiseFileError(errno);
  }
  if (!S_ISREG(old.st_mode)) RaiseNotAFile(target, old.st_mode);
  if ((old.st_mode & 0222) == 0) RaiseFileErrorAt(target, OnReadOnlyDisk(target) ? EROFS : EACCES);
  // Not waited on, nor followed, should something else have taken its place in the meantime.
  OwnedFd fd(OpenTarget(target, O_WRONLY));
  if (!fd) {
    if (errno == ENXIO || errno == ELOOP) Raise(errPathFileAccess);
    RaiseFileErrorAt(target, errno);
  }
  if (::fstat(fd.get(), &old) != 0 || !S_ISREG(old.st_mode)) RaiseNotAFile(target, old.st_mode);
  return fd;
}

// Gives the new file `fd` the owner, group, access ACL and mode of the old one (open as `oldFd`);
// false where it may not be given them. The superuser may give any owner and group; a user keeps
// the file their own and may give it a group they belong to.
bool GiveOwnerModeAndAcl(int fd, int oldFd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  if (!CopyAccessAcl(oldFd, fd)) return false;
  // After the owner: a change of owner takes the set-user and set-group bits away.
  ::fchmod(fd, old.st_mode & 07777);
  return true;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(FileNamedBy(path)) {
  folder_ = FolderOf(target_);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder_, ec)) Raise(errPathNotFound);

  struct stat old {};
  const OwnedFd oldFd = CheckReplaceable(target_, old);
  replacing_ = static_cast<bool>(oldFd);

  RemoveLeftovers(folder_, target_);

  // A new file's temporary file has the mode the file will have; one that replaces a file is
  // private until it has that file's owner and group, and with them its mode: the new contents
  // are never open to more users than the old ones.
  TemporaryFile temp;
  const struct stat* oldStatus = replacing_ ? &old : nullptr;
  if (const int made = MakeLockedTemporary(folder_, target_, oldStatus, replacing_ ? 0600 : 0666, temp.name); made >= 0) {
    temp.fd.reset(made);
  } else {
    const int refusal = -made;
    if (!FolderRefused(refusal)) RaiseFileError(refusal);
    // A file its user may write in a folder they may not is written in place, from a temporary
    // file in the lasting private temporary folder, which keeps the copy of its old contents too.
    if (!replacing_) RaiseFolderRefused(target_, folder_, refusal);
    privateFolder_ = LastingTempFolderOrNone();
    if (privateFolder_.empty()) RaiseFolderRefused(target_, folder_, refusal);
    RemoveLeftovers(privateFolder_, target_);
    NamingAFullTemporaryFolder(privateFolder_, folder_, [&] {
      const int fd = MakeLockedTemporary(privateFolder_, target_, oldStatus, 0600, temp.name);
      if (fd < 0 && DiskFull(-fd)) RaiseFileError(-fd);
      if (fd >= 0) temp.fd.reset(fd);
    });
    if (!temp.fd) RaiseFolderRefused(target_, folder_, refusal);
  }
  // A file that cannot get its owner and group so, or whose other names a rename would part
  // from it, is written in place at Commit.
  if (replacing_) {
    inPlace_ = !privateFolder_.empty() || old.st_nlink > 1 || !GiveOwnerModeAndAcl(temp.fd.get(), oldFd.get(), old);
    checkedDevice_ = old.st_dev;
    checkedInode_ = old.st_ino;
    if (const std::optional<FileIdentity> file = IdentityOf(oldFd.get())) checkedBirth_ = file->birth;
  }
  if (inPlace_) {
    // Its temporary file is no more than the saver's own: whatever its folder's default ACL gave.
    RemoveAccessAcl(temp.fd.get());
    ::fchmod(temp.fd.get(), 0600);
    // Its old contents are copied first, so a file its user may not read is refused now, before
    // the caller makes what it would write.
    inplace::CheckReadableAndUnchanged(target_, folder_, privateFolder_, old);
  }
  fd_ = temp.fd.release();
  temporary_ = std::exchange(temp.name, std::string());
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty() && ::unlink(temporary_.c_str()) == 0) RemoveOwnMark(fd_);
  if (fd_ >= 0) ::close(fd_);
}

void FileReplacement::Write(std::string_view bytes) {
  Fill([&](int fd) { WriteAll(fd, bytes); });
}

void FileReplacement::Fill(const std::function<void(int fd)>& write) {
  NamingAFullTemporaryFolder(privateFolder_, folder_, [&] { write(fd_); });
}

void FileReplacement::Commit() {
  if (temporary_.empty()) Raise(errBadFileNameOrNumber);
  Fill([](int fd) {
    if (::fsync(fd) != 0) RaiseFileError(errno);
  });
  if (inPlace_) {
    switch (inplace::Write(target_, checkedDevice_, checkedInode_, privateFolder_, fd_)) {
      case inplace::Outcome::Written:
        if (::unlink(temporary_.c_str()) == 0) RemoveOwnMark(fd_);
        temporary_.clear();
        RemoveLeftCopies();
        return;
      case inplace::Outcome::Changed:
        RaiseReplaced(target_);
      case inplace::Outcome::Gone:
        // Where the file has gone meanwhile, the new one takes its name as any new file does,
        // where its folder takes one.
        if (!privateFolder_.empty()) RaiseFolderRefused(target_, folder_, EACCES);
        BecomeNewFile();
        break;
    }
  }
  // Renamed while still open, so its lock keeps another save's clean-up away from it until it
  // has its name; the sync above has written every byte, so closing it can no longer fail a save.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError(errno);
  temporary_.clear();
  // It is the saved file now, no longer one the program may remove.
  RemoveOwnMark(fd_);
  SyncFolder(folder_);
  RemoveLeftCopies();
}

void FileReplacement::BecomeNewFile() {
  // A new temporary file, made as a new file is made (the umask, the folder's default ACL),
  // takes the contents from the private one.
  TemporaryFile fresh;
  const int made = MakeLockedTemporary(folder_, target_, nullptr, 0666, fresh.name);
  if (made < 0) RaiseFileError(-made);
  fresh.fd.reset(made);
  CopyContents(fd_, fresh.fd.get());
  if (::unlink(temporary_.c_str()) == 0) RemoveOwnMark(fd_);
  ::close(std::exchange(fd_, fresh.fd.release()));
  temporary_ = std::exchange(fresh.name, std::string());
}

void FileReplacement::RemoveLeftCopies() {
  // The copies of the file that unfinished saves left are told until a save of it finishes: those
  // of the file it replaced as well, whatever path led to that.
  std::vector<FileIdentity> files;
  if (replacing_) files.push_back({checkedDevice_, checkedInode_, checkedBirth_});
  if (const std::optional<FileIdentity> now = IdentityOf(target_)) files.push_back(*now);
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

}  // namespace plat
