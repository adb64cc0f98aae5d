#include "platform/runtime/inplacewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/runtime/filesaving.h"
#include "platform/runtime/paths.h"

namespace plat {

using namespace saving;

namespace {

// "STEM." followed by 1 to 10 digits and ".bak": the copies of NAME's old contents that writes in
// place take.
bool IsBackupOf(std::string_view entry, const std::string& name) {
  return IsNumbered(entry, TemporaryStem(name) + ".", ".bak");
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

}  // namespace

IncompleteFileError::IncompleteFileError(int number, std::string description, std::string backup)
    : RuntimeError(number, std::move(description)), backup_(std::move(backup)) {}

void SetInPlaceStepHook(std::function<void(InPlaceStep)> hook) { StepHook() = std::move(hook); }

namespace inplace {

void CheckWritable(const std::string& target, const std::string& folder, const std::string& privateFolder,
                   const struct stat& old) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO || errno == ELOOP) RaiseReplaced(target);
    if (!privateFolder.empty()) RaiseFolderRefused(folder, errno);
    RaiseFileError(errno);
  }
  struct stat opened {};
  const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == old.st_dev && opened.st_ino == old.st_ino;
  ::close(fd);
  if (!same) RaiseReplaced(target);
}

// The file is locked while it is written, so that two writes in place of one file, each waiting
// for the other, leave one of them whole.
Outcome Write(const std::string& target, dev_t checkedDevice, ino_t checkedInode, const std::string& privateFolder, int from) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Outcome::Gone;
    if (errno == ENXIO || errno == ELOOP) return Outcome::Changed;
    RaiseFileError(errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseFileError(errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != checkedDevice || st.st_ino != checkedInode) return Outcome::Changed;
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
  return Outcome::Written;
}

}  // namespace inplace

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

}  // namespace plat
