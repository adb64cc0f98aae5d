#include "platform/runtime/inplacewrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/fileoperations.h"
#include "platform/runtime/madefiles.h"
#include "platform/runtime/paths.h"

namespace plat {

using namespace saving;

namespace {

// "STEM." followed by a made file's number and ".bak": the name of a copy of the old contents of
// a file NAME that a write in place takes (whose mark says which file it was made for).
bool IsBackupName(std::string_view entry, const std::string& name) {
  return IsMadeName(entry, MadeStem(name) + ".", ".bak");
}

// The same for a file of any name.
bool IsAnyBackupName(std::string_view entry) { return IsMadeNameOfAny(entry, ".bak"); }

std::function<void(InPlaceStep)>& StepHook() {
  static std::function<void(InPlaceStep)> hook;
  return hook;
}

void Step(InPlaceStep step) {
  if (StepHook()) StepHook()(step);
}

std::atomic<std::chrono::milliseconds::rep> lockWait{5000};

// Takes the file's lock for a write in place. Another program may hold it (a reader's shared
// lock, for as long as it likes): that is waited for a few seconds at most. False when the lock
// is still held then. A file system without locks is written without one.
bool LockWithin(int fd) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(lockWait.load());
  milliseconds pause(5);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    const auto now = steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, milliseconds(100));
  }
}

[[noreturn]] void RaiseInUse(const std::string& target) {
  Raise(errPermissionDenied, ErrorDescription(errPermissionDenied) + ": \"" + target + "\" is in use by another program");
}

// Where the name of the file a write in place holds (of status `st`) leads now.
enum class NameLeads { ToTheFile, Nowhere, Elsewhere };
NameLeads WhereNameLeads(const std::string& target, const struct stat& st) {
  struct stat now {};
  if (::lstat(target.c_str(), &now) != 0) {
    if (errno == ENOENT) return NameLeads::Nowhere;
    RaiseFileError(errno);
  }
  return S_ISREG(now.st_mode) && now.st_dev == st.st_dev && now.st_ino == st.st_ino ? NameLeads::ToTheFile
                                                                                      : NameLeads::Elsewhere;
}

// The copy of a file's old contents that a write in place takes first: "NAME.NUMBER.bak" beside
// it, or, for a file in a folder that may not be written, in the private temporary folder, which
// holds the copies of files from every folder; its mark names the file (path, device and inode).
// It is copied whole under a temporary name first and takes its ".bak" name once it is synced,
// so a ".bak" is always whole. Nobody the file does not let read it may read
// the copy: it has the file's group, read bits and ACL where the saver may give it that group,
// else no group or other bits and no ACL, whatever its folder's default ACL gives a new file.
// Locked while the save lasts, so that an opening tells a live save's copy from one a save left.
// Removed when it is dropped, unless kept: a copy that could not be put back is the only good one
// left.
class Backup {
public:
  Backup(const std::string& folder, const std::string& target, const struct stat& st)
      : folder_(folder), target_(target), status_(st) {
    const int made = MakeLockedTemporary(folder, target, &st, 0600, path);
    if (made < 0) RaiseFileError(-made);
    fd.reset(made);
  }
  // Copies the contents of `from`, the file of status `st`, and gives the copy its ".bak" name.
  void Take(int from, const struct stat& st) {
    mode_t mode = 0600;
    struct stat made {};
    // The file's ACL with its group: its named users and groups then read the copy as they read
    // the file (the mode's group bits, the ACL's mask, let them read only).
    if (::fstat(fd.get(), &made) == 0 &&
        (made.st_gid == st.st_gid || ::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid) == 0) &&
        CopyAccessAcl(from, fd.get())) {
      mode |= st.st_mode & 0444;
    } else {
      RemoveAccessAcl(fd.get());
    }
    ::fchmod(fd.get(), mode);
    CopyContents(from, fd.get());
    Step(InPlaceStep::BackupCopied);
    int error = 0;
    const std::string bak = TakeMadeName(JoinPath(folder_, MadeStem(std::filesystem::path(target_).filename().string())), ".bak",
                                         [&](const std::string& name) {
      // Never over another copy: that may be the only good one of an earlier save.
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
      // A file system that cannot rename so: a new name, then the old one goes.
      if (errno == EINVAL && ::link(path.c_str(), name.c_str()) == 0) {
        ::unlink(path.c_str());
        return 0;
      }
      return errno;
    }, error);
    if (bak.empty()) RaiseFileError(error);
    path = bak;
    // Marked again under its new name, for a file system where the mark is a record of the path.
    // With the file's birth time, the copy is found through every path that leads to the file,
    // and never for a new file that took its inode once it had gone.
    const std::optional<FileIdentity> file = IdentityOf(from);
    PutOwnMark(fd.get(), path, target_, &status_, file ? file->birth : std::nullopt);
    // The copy's name lasts before the file is touched: after a power cut it is found there.
    SyncFolder(folder_);
  }
  ~Backup() {
    if (!kept && !path.empty() && ::unlink(path.c_str()) == 0) RemoveOwnMark(fd.get());
  }
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;
  OwnedFd fd;
  std::string path;
  bool kept = false;

private:
  std::string folder_, target_;
  struct stat status_;
};

}  // namespace

IncompleteFileError::IncompleteFileError(int number, std::string description, std::string backup)
    : RuntimeError(number, std::move(description)), backup_(std::move(backup)) {}

void SetInPlaceStepHook(std::function<void(InPlaceStep)> hook) { StepHook() = std::move(hook); }

std::chrono::milliseconds SetInPlaceLockWait(std::chrono::milliseconds wait) {
  return std::chrono::milliseconds(lockWait.exchange(wait.count()));
}

namespace inplace {

void CheckReadableAndUnchanged(const std::string& target, const std::string& folder, const std::string& privateFolder,
                               const struct stat& old) {
  const OwnedFd fd(OpenTarget(target, O_RDWR));
  if (!fd) {
    if (errno == ENXIO || errno == ELOOP) RaiseReplaced(target);
    // It may be written (CheckReplaceable opened it so): reading it is what is refused.
    if (errno == EACCES) RaiseUnreadable(target, privateFolder.empty() ? std::string() : folder);
    if (!privateFolder.empty()) RaiseFolderRefused(target, folder, errno);
    RaiseFileError(errno);
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) RaiseReplaced(target);
}

// The file is locked while it is written, so that two writes in place of one file, each waiting
// for the other, leave one of them whole.
Outcome Write(const std::string& target, dev_t checkedDevice, ino_t checkedInode, const std::string& privateFolder, int from) {
  const OwnedFd file(OpenTarget(target, O_RDWR));
  if (!file) {
    if (errno == ENOENT) return Outcome::Gone;
    if (errno == ENXIO || errno == ELOOP) return Outcome::Changed;
    RaiseFileError(errno);
  }
  const int fd = file.get();
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseFileError(errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != checkedDevice || st.st_ino != checkedInode) return Outcome::Changed;
  Step(InPlaceStep::Opened);
  // Held until the descriptor closes.
  if (!LockWithin(fd)) RaiseInUse(target);
  // While this save waited, another one may have put a new file in its place: that one is not
  // written through, nor is the old one, which no name leads to any more.
  switch (WhereNameLeads(target, st)) {
    case NameLeads::ToTheFile:
      break;
    case NameLeads::Nowhere:
      return Outcome::Gone;
    case NameLeads::Elsewhere:
      return Outcome::Changed;
  }

  const std::string targetFolder = FolderOf(target);
  std::string folder = targetFolder;
  if (!privateFolder.empty()) {
    folder = privateFolder;
    RemoveLeftovers(folder, target);
  }
  std::optional<Backup> backup;
  NamingAFullTemporaryFolder(privateFolder, targetFolder, [&] {
    backup.emplace(folder, target, st);
    backup->Take(fd, st);
  });
  try {
    Step(InPlaceStep::BackupTaken);
    CopyContents(from, fd);
    Step(InPlaceStep::Written);
    // The save is done only where its name still leads to the file it wrote. Else that file gets
    // its old contents back (other names may lead to it), and the save is refused: its contents
    // would have gone nowhere.
    switch (WhereNameLeads(target, st)) {
      case NameLeads::ToTheFile:
        break;
      case NameLeads::Nowhere:
        Raise(errPathFileAccess, ErrorDescription(errPathFileAccess) + ": \"" + target + "\" was removed while it was being saved");
      case NameLeads::Elsewhere:
        RaiseReplaced(target);
    }
  } catch (const RuntimeError& failure) {
    try {
      Step(InPlaceStep::PuttingBack);
      CopyContents(backup->fd.get(), fd);
    } catch (const RuntimeError&) {
      backup->kept = true;
      throw IncompleteFileError(failure.number(),
                                failure.description() + "; \"" + target + "\" may be incomplete: its contents from before the save are in \"" +
                                    backup->path + "\"",
                                backup->path);
    }
    throw;
  }
  return Outcome::Written;
}

}  // namespace inplace

namespace {

// The folder and the name of the file `path` leads to (through links); false where its links
// lead round in a loop.
bool FolderAndName(const std::string& path, std::string& target, std::string& folder, std::string& name) {
  try {
    target = FileNamedBy(path);
  } catch (const RuntimeError&) {
    return false;
  }
  name = std::filesystem::path(target).filename().string();
  folder = FolderOf(target);
  return true;
}

// Whether a copy in a private temporary folder, of mark `mark`, is one of the file `target` (of the
// identities `files`): made for the file at that path (also after its owner saved it by rename, a
// new file), or for one of these files themselves, whatever path led to it then or leads to it now
// (a second path to its folder, a renamed folder, another name of the file). Not for a file that
// took the inode of the one a copy was made for once that had gone: its birth time tells it apart.
// Where the disk keeps no birth time, the path alone.
bool PrivateCopyOf(const OwnMark& mark, const std::string& markedTarget, const std::vector<FileIdentity>& files) {
  return mark.target == markedTarget ||
         std::any_of(files.begin(), files.end(), [&](const FileIdentity& file) { return MadeForFile(mark, file); });
}

// Calls `each` with every folder that may hold copies of the file `target` in `folder` (of the
// identities `files`), whether that is the file's own folder, which names a copy of it, and
// whether a marked copy there is one of it: beside the file, one of its name made for its name;
// in the private temporary folders, which hold the copies of files of every folder under the
// names they had, one of any name made for it (PrivateCopyOf).
void ForEachCopyFolder(const std::string& target, const std::string& folder, const std::vector<FileIdentity>& files,
                       const std::function<void(const std::string& copies, bool beside,
                                                const std::function<bool(std::string_view)>& named,
                                                const std::function<bool(const OwnMark&)>& of)>& each) {
  const std::string name = std::filesystem::path(target).filename().string();
  each(folder, true, [&](std::string_view entry) { return IsBackupName(entry, name); },
       [&](const OwnMark& mark) { return MadeFor(mark, folder, target); });
  const std::string markedTarget = MarkedPath(target);
  for (const std::string& privateFolder : LastingTempFolders()) {
    if (privateFolder != folder)
      each(privateFolder, false, IsAnyBackupName, [&](const OwnMark& mark) { return PrivateCopyOf(mark, markedTarget, files); });
  }
}

}  // namespace

// A copy that a save under way holds locked is not left behind; a copy the user may not open
// cannot be told from a file of the same name that another user made, and is not told.
std::vector<LeftBackup> FindLeftBackups(const std::string& path) {
  std::string target, folder, name;
  if (!FolderAndName(path, target, folder, name)) return {};
  std::vector<FileIdentity> files;
  if (const std::optional<FileIdentity> file = IdentityOf(target)) files.push_back(*file);
  std::vector<std::pair<timespec, LeftBackup>> found;
  ForEachCopyFolder(target, folder, files, [&](const std::string& copies, bool beside, const std::function<bool(std::string_view)>& named,
                                               const std::function<bool(const OwnMark&)>& of) {
    ForEachNamedFile(copies, named, [&](int, const char* entry, int fd, const struct stat& st, const OwnMark* mark) {
      const bool made = mark && of(*mark);
      // Beside the file on a disk that takes no mark, a copy without a record may be another
      // user's, or one from before a restart.
      if (!made && !(beside && !mark && TakesNoMark(fd))) return;
      const bool live = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      if (!live) found.push_back({st.st_mtim, LeftBackup{JoinPath(copies, entry), made}});
    });
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second.path < b.second.path;
  });
  std::vector<LeftBackup> backups;
  for (auto& [time, backup] : found) backups.push_back(std::move(backup));
  return backups;
}

std::vector<std::string> LeftBackupsOf(const std::string& path) {
  std::vector<std::string> paths;
  for (LeftBackup& backup : FindLeftBackups(path)) paths.push_back(std::move(backup.path));
  return paths;
}

namespace inplace {

void RemoveLeftBackups(const std::string& target, const std::vector<FileIdentity>& files) {
  std::string resolved, folder, name;
  if (!FolderAndName(target, resolved, folder, name)) return;
  ForEachCopyFolder(resolved, folder, files, [&](const std::string& copies, bool, const std::function<bool(std::string_view)>& named,
                                                 const std::function<bool(const OwnMark&)>& of) { RemoveUnheld(copies, named, of); });
}

}  // namespace inplace

}  // namespace plat
