#include "platform/runtime/paths.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/runtime/boxes.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

std::mutex pathMutex;
std::string folderOverride;

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

// The shared temporary folder the program's own lies in: on disk, never the session's runtime
// folder, which is kept in memory and small (the record of one export can take tens of megabytes).
std::string TempBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

[[noreturn]] void RefuseTemporaryFolder(const std::string& folder, const std::string& cause) {
  Raise(errPathFileAccess, ErrorDescription(errPathFileAccess) + ": the temporary folder " + folder + " " + cause);
}

// Makes `folder` and the folders above it that are missing, each new one private (0700), as
// the system's temporary folder is made when TMPDIR names one that is not there yet.
void MakeFolders(const std::string& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return;
  const std::string parent = std::filesystem::path(folder).parent_path().string();
  if (!parent.empty() && parent != folder) MakeFolders(parent);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    RefuseTemporaryFolder(folder, std::string("could not be made (") + std::strerror(errno) + ")");
}

// Why `folder` cannot be the program's temporary folder, "" when it can: it must be a real folder
// (no link) of this user that nobody else may use, and that this process may write. Anyone can
// make a folder of the program's name in a shared temporary folder first, and a folder of theirs
// (or a link to one) would let them read and change what the program keeps there. Write access
// is asked with the effective ids, as the files are made: that also tells a read-only disk to
// the superuser, whom permissions do not stop.
std::string UnusableBecause(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return std::string("cannot be looked at (") + std::strerror(errno) + ")";
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != getuid()) return "belongs to another user";
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("is open to other users (mode ") + mode + "; it must be 0700)";
  }
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return std::string("may not be written (") + std::strerror(errno) + ")";
  return {};
}

// The folders made in place of a baymora-<uid> that could not be used, by the shared folder they
// lie in: one for the rest of the run, so that the start-up file, the export record and the mail
// copies stay together. A forked process uses those of the process it came from.
struct Fallback {
  std::string folder;
  pid_t maker;
};
std::mutex tempMutex;
std::map<std::string, Fallback> fallbacks;

// At a normal end, the process that made a folder in place of baymora-<uid> removes the files it
// kept there for itself (the start-up file, the export record, sheets): the next run makes a
// folder of another name and never finds them. Folders in it stay, and the folder with them: a
// mail copy the mail program may still read, the data folder of a run without a home.
void RemoveFallbackFiles() {
  std::lock_guard lock(tempMutex);
  for (const auto& [base, made] : fallbacks) {
    const std::string& folder = made.folder;
    if (made.maker != getpid() || !UnusableBecause(folder).empty()) continue;
    std::error_code ec;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_symlink(ec) || !it->is_directory(ec)) files.push_back(it->path().string());
    }
    for (const std::string& file : files) unlink(file.c_str());
    rmdir(folder.c_str());
  }
}

// A new private folder in `base` under a name nobody can make first, in place of `taken`, which
// cannot be used because of `cause`. When none can be made the program has no temporary folder
// at all: the refusal names both.
std::string MakeFallback(const std::string& base, const std::string& taken, const std::string& cause) {
  std::string folder = JoinPath(base, "baymora-" + std::to_string(getuid()) + "-XXXXXX");
  if (!mkdtemp(folder.data()))
    RefuseTemporaryFolder(taken, cause + ", and no new one could be made in " + base + " (" + std::strerror(errno) + ")");
  if (const std::string made = UnusableBecause(folder); !made.empty()) {
    rmdir(folder.c_str());
    RefuseTemporaryFolder(taken, cause + ", and the new one " + folder + " " + made);
  }
  static const bool removedAtEnd = std::atexit(RemoveFallbackFiles) == 0;
  (void)removedAtEnd;
  fallbacks[base] = {folder, getpid()};
  return folder;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FreeFileName(const std::string& folder, const std::string& base, const std::string& extension) {
  std::string path = JoinPath(folder, base + extension);
  std::error_code error;
  for (int n = 2; std::filesystem::exists(path, error); ++n) path = JoinPath(folder, base + "_" + std::to_string(n) + extension);
  return path;
}

std::string ProgramFolder() {
  {
    std::lock_guard lock(pathMutex);
    if (!folderOverride.empty()) return folderOverride;
  }
  return std::filesystem::path(ExecutablePath()).parent_path().string();
}

std::string ProgramName() { return std::filesystem::path(ExecutablePath()).stem().string(); }

void SetProgramFolderOverride(std::string folder) {
  std::lock_guard lock(pathMutex);
  folderOverride = std::move(folder);
}

std::string UserTempFolder() {
  const std::string base = TempBase();
  std::lock_guard lock(tempMutex);
  if (const auto made = fallbacks.find(base); made != fallbacks.end()) {
    if (UnusableBecause(made->second.folder).empty()) return made->second.folder;
    fallbacks.erase(made);
  }
  const std::string folder = JoinPath(base, "baymora-" + std::to_string(getuid()));
  MakeFolders(std::filesystem::path(folder).parent_path().string());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    RefuseTemporaryFolder(folder, std::string("could not be made (") + std::strerror(errno) + ")");
  const std::string cause = UnusableBecause(folder);
  if (cause.empty()) return folder;
  // Taken first by someone else, or not ours to write: this run makes a folder of its own.
  return MakeFallback(base, folder, cause);
}

namespace {

// baymora-<uid> in TMPDIR (or /tmp).
std::string UsualTempFolder() { return JoinPath(TempBase(), "baymora-" + std::to_string(getuid())); }

// The user's data folder as the environment names it, "" with no home: a run without one keeps
// its data folder in the temporary folder, which another run may not find.
std::string NamedDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return JoinPath(xdg, "Baymora");
  if (const char* home = std::getenv("HOME"); home && *home) return JoinPath(std::string(home) + "/.local/share", "Baymora");
  return {};
}

std::string SaveCopiesFolder(const std::string& dataFolder) { return JoinPath(dataFolder, "Save copies"); }

}  // namespace

std::string LastingTempFolder() {
  const std::string usual = UsualTempFolder();
  std::string cause;
  try {
    // A folder made for this run alone is no lasting one.
    if (UserTempFolder() == usual) return usual;
    cause = UnusableBecause(usual);
  } catch (const RuntimeError& error) {
    cause = error.description();
  }
  const std::string data = NamedDataFolder();
  if (data.empty()) RefuseTemporaryFolder(usual, cause + ", and there is no home folder to keep copies in instead");
  const std::string folder = SaveCopiesFolder(data);
  MakeFolders(folder);
  if (const std::string unusable = UnusableBecause(folder); !unusable.empty())
    RefuseTemporaryFolder(usual, cause + ", and " + folder + " " + unusable);
  return folder;
}

std::vector<std::string> LastingTempFolders() {
  std::vector<std::string> folders;
  const std::string data = NamedDataFolder();
  for (const std::string& folder : {UsualTempFolder(), data.empty() ? data : SaveCopiesFolder(data)}) {
    // UnusableBecause only looks: a folder that is not there is unusable.
    if (!folder.empty() && UnusableBecause(folder).empty()) folders.push_back(folder);
  }
  return folders;
}

std::string UserDataFolder() {
  std::string folder = NamedDataFolder();
  // With no home to hold it, a folder of this user's alone: what is read from here (the defaults
  // file comes from here first) must be nobody else's, which a fixed name in /tmp would not be.
  if (folder.empty()) folder = JoinPath(UserTempFolder(), "Baymora");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

namespace {

// The copy of a file kept beside the program in the user's data folder, when there is one.
std::string UserCopyOf(const std::string& name, bool& there) {
  const std::string path = JoinPath(UserDataFolder(), name);
  struct stat st {};
  there = lstat(path.c_str(), &st) == 0;
  return path;
}

}  // namespace

std::string ProgramFileToRead(const std::string& name) {
  bool there = false;
  const std::string userCopy = UserCopyOf(name, there);
  return there ? userCopy : JoinPath(ProgramFolder(), name);
}

std::string WriteProgramFile(const std::string& name, const std::function<void(const std::string& path)>& write) {
  bool there = false;
  const std::string userCopy = UserCopyOf(name, there);
  if (!there) {
    const std::string besideProgram = JoinPath(ProgramFolder(), name);
    try {
      write(besideProgram);
      return besideProgram;
    } catch (const RuntimeError&) {
      // The user's data folder is tried next; its failure is the one reported.
    }
  }
  write(userCopy);
  return userCopy;
}

std::string DocumentsFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    // Tests and CI set HOME; the desktop's own choice still wins when it names a folder inside it.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::string d = docs.toStdString();
    if (!d.empty() && d.rfind(home, 0) == 0) return d;
    return JoinPath(home, "Documents");
  }
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

namespace {

// A descriptor of the lock file `path`, made when missing (never through a link), or -errno. A
// lock needs no write: a lock file that is there is also taken on a read-only disk or in a
// folder that may not be written.
int OpenLockFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  const int cause = errno;
  const int reading = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return reading >= 0 ? reading : -cause;
}

// Where the single-copy lock goes when the one in the data folder cannot be opened (a data folder
// that may not be written, a lock file of another user's left there by a copy run with su that
// kept HOME): the private temporary folder, where every copy of the user's with that TMPDIR looks.
// None ("") where that is a folder made for this run alone, in which no other copy would look.
std::string SecondLockFolder() {
  std::string folder;
  try {
    folder = UserTempFolder();
  } catch (const RuntimeError&) {
    return {};
  }
  std::lock_guard lock(tempMutex);
  for (const auto& [base, made] : fallbacks)
    if (made.folder == folder) return {};
  return folder;
}

}  // namespace

bool TryLockFile(const std::string& path, int& fd) {
  fd = OpenLockFile(path);
  if (fd < 0) {
    fd = -1;
    return true;  // no lock to be had: let this copy run rather than refuse it
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  close(fd);
  fd = -1;
  return false;
}

bool PrevInstance() {
  // Decided once per process; a forked child is a process of its own and asks again.
  static std::mutex mutex;
  static pid_t decidedFor = 0;
  static bool other = false;
  std::lock_guard lock(mutex);
  if (decidedFor != getpid()) {
    // One place for every session of the user, whatever runtime or temporary folder each one's
    // environment names, and out of other users' reach: the user's data folder. (Without a home
    // that is in the temporary folder, whose error goes to the caller.)
    const std::string lockFile = JoinPath(UserDataFolder(), ProgramName() + ".lock");
    // On success the descriptor stays open, and so locked, until the process ends.
    const int fd = OpenLockFile(lockFile);
    if (fd >= 0) {
      other = flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (other) close(fd);
    } else {
      const int cause = -fd;
      int second = -1;
      const std::string folder = SecondLockFolder();
      other = !folder.empty() && !TryLockFile(JoinPath(folder, ProgramName() + ".lock"), second);
      // With no lock at all this copy runs, and its user learns once that another one may too.
      if (!other && second < 0) {
        MsgBox(std::string(kAppTitle) + " cannot tell whether another copy of it is running: its lock file \"" + lockFile +
                   "\" cannot be opened (" + std::strerror(cause) + ").",
               vbOKOnly | vbExclamation, kAppTitle);
      }
    }
    decidedFor = getpid();
  }
  return other;
}

}  // namespace plat
