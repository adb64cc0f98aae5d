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
#include <mutex>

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

// Makes `folder` (mode 0700) when missing, with the folders above it, and checks it is a real
// folder of this user that nobody else may use: anyone can make a folder of that name in a
// shared temporary folder first, and a folder of theirs (or a link to one) would let them read
// and change what the program keeps there.
void EnsurePrivateFolder(const std::string& folder) {
  MakeFolders(std::filesystem::path(folder).parent_path().string());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    RefuseTemporaryFolder(folder, std::string("could not be made (") + std::strerror(errno) + ")");
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0)
    RefuseTemporaryFolder(folder, std::string("cannot be looked at (") + std::strerror(errno) + ")");
  if (S_ISLNK(st.st_mode)) RefuseTemporaryFolder(folder, "is a link");
  if (!S_ISDIR(st.st_mode)) RefuseTemporaryFolder(folder, "is not a folder");
  if (st.st_uid != getuid()) RefuseTemporaryFolder(folder, "belongs to another user");
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    RefuseTemporaryFolder(folder, std::string("is open to other users (mode ") + mode + "; it must be 0700)");
  }
}

// The session's private runtime folder ($XDG_RUNTIME_DIR): this user's alone, made by the
// system at log-in. Empty when the session has none, or it is not a private folder of ours.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  struct stat st {};
  if (lstat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) return {};
  return runtime;
}

}  // namespace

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
  // In the session's private folder nobody else can take the folder's name first; in a shared
  // one (TMPDIR, /tmp) anyone could.
  std::string base = RuntimeFolder();
  if (base.empty()) {
    base = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
  }
  const std::string folder = JoinPath(base, "baymora-" + std::to_string(getuid()));
  EnsurePrivateFolder(folder);
  return folder;
}

std::string UserDataFolder() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
  // With no home to hold it, a folder of this user's alone: what is read from here (the defaults
  // file comes from here first) must be nobody else's, which a fixed name in /tmp would not be.
  else base = UserTempFolder();
  const std::string folder = JoinPath(base, "Baymora");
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

bool TryLockFile(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no lock to be had: let this copy run rather than refuse it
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
    // A temporary folder that cannot be used decides nothing: its error goes to the caller.
    const std::string lockFile = JoinPath(UserTempFolder(), ProgramName() + ".lock");
    int fd = -1;
    // On success the descriptor stays open, and so locked, until the process ends.
    other = !TryLockFile(lockFile, fd);
    decidedFor = getpid();
  }
  return other;
}

}  // namespace plat
