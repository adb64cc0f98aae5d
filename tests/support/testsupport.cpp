/*
 * Helpers the tests share for work the test process cannot do in place: running code in forked
 * children (as another user, on a private mount, holding a file lock, or as a first running copy
 * next to a second), changing file modes, capabilities, size limits and the environment only for
 * the length of a body, watching processes and threads through /proc, running tool programs with
 * QProcess, and building the temporary-folder cases. Each With... helper makes its change, then
 * builds a local struct whose destructor undoes it, so the change is undone even when the body
 * throws or a gtest assertion returns early. Waits are bounded by kProgramWait, and every folder
 * made here lies in ScratchFolder(), which the test main also uses as the private home.
 */
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThreadPool>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace bym::test {

namespace {

// The capabilities of the calling thread (the system keeps them per thread).
struct ThreadCapabilities {
  // Version 3 with pid 0 names the calling thread, and the two data words hold the low and high 32
  // capability bits.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  // Read fills the permitted, effective and inheritable sets as they are now; Write sets them;
  // each is false when the system call fails.
  bool Read() { return ::syscall(SYS_capget, &header, data) == 0; }
  bool Write() { return ::syscall(SYS_capset, &header, data) == 0; }
};

}  // namespace

// Waits for the global pool first, then for every QThreadPool the application object owns, and
// only then looks at the threads the system still lists.
void EndPoolThreads() {
  QThreadPool::globalInstance()->waitForDone();
  if (QCoreApplication* app = QCoreApplication::instance()) {
    for (QThreadPool* pool : app->findChildren<QThreadPool*>()) pool->waitForDone();
  }
  // A pool's thread is done with once it says so, but it is still ending then, handing back its
  // memory on the way out. A child forked at that moment finds the allocator locked by a thread
  // it has not got, and waits for ever: so wait until the system lists none of them.
  const auto poolThreadListed = [] {
    std::error_code error;
    // Each entry of /proc/self/task is one thread of this process, and its comm file holds the
    // thread's name on one line.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      if (std::getline(comm, name) && name == "Thread (pooled)") return true;
    }
    return false;
  };
  const auto start = std::chrono::steady_clock::now();
  // Polls each millisecond, but for at most 60 seconds; after that it returns without a failure.
  while (poolThreadListed() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string MakeTempFolder(const std::string& name) {
  // Kept for the whole process, so names never repeat: a second call with "shots" gives "shots-2"
  // even after the scratch folder, which is the private home, was emptied for the next test.
  static int counter = 0;
  const std::string path = ScratchFolder() + "/" + name + "-" + std::to_string(++counter);
  std::filesystem::create_directories(path);
  return path;
}

// Any exception other than a RuntimeError passes through to the caller; a body that ends normally
// gives 0.
int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const plat::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

bool EndToEndSkipped() {
  // Only the exact value "1" skips; "true", "yes" or "0" run the end-to-end tests.
  const char* skip = std::getenv("BAYMORA_SKIP_END_TO_END");
  return skip && std::strcmp(skip, "1") == 0;
}

std::string ReadFile(const std::string& path) {
  // Binary, so the bytes come back unchanged; a missing or unreadable file reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Truncates the file first; a failed open or write is not reported.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void WithFileSizeLimit(size_t bytes, const std::function<void()>& body) {
  // As in the programs: a write past the limit fails rather than ending the process.
  plat::IgnoreFileSizeSignal();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered and the hard one kept, so Lift can raise it back without
  // privilege; with bytes 4096, a write that would grow a file past 4096 bytes fails.
  rlimit limit{static_cast<rlim_t>(bytes), saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  struct Lift {
    rlimit saved;
    ~Lift() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  } lift{saved};
  body();
}

// The script writes its own process number to pidFile, then runs `then` as a shell command line.
void WriteScript(const std::string& path, const std::string& pidFile, const std::string& then) {
  // Written under another name and renamed: the number is never read half-written.
  WriteFile(path, "#!/bin/sh\necho $$ > '" + pidFile + ".part' && /bin/mv '" + pidFile + ".part' '" + pidFile + "'\n" +
                      then + "\n");
  std::filesystem::permissions(path, std::filesystem::perms(0755));
}

// Polls every 10 milliseconds and gives 0 when no file appears within kProgramWait.
int WaitForPidFile(const std::string& pidFile) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramWait;
  while (!std::filesystem::exists(pidFile)) {
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::stoi(ReadFile(pidFile));
}

// A process that is gone leaves no stat file, so ReadFile gives an empty string, no ")" is found,
// and exists stays false.
ProcessStatus StatusOf(int pid) {
  ProcessStatus status;
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // "pid (name) state parent ...": the name may hold blanks and brackets; it ends at the last ")".
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return status;
  std::istringstream rest(stat.substr(close + 1));
  // exists is true only when both the state letter and the parent's number were read.
  status.exists = static_cast<bool>(rest >> status.state >> status.parent);
  return status;
}

std::vector<int> ChildrenOfThisProcess() {
  std::vector<int> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only the all-digit entries of /proc are processes; a process that ends between listing and
    // reading has no parent and is left out.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    if (StatusOf(pid).parent == ::getpid()) children.push_back(pid);
  }
  return children;
}

bool WaitUntilEnded(int pid) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramWait;
  for (;;) {
    const ProcessStatus status = StatusOf(pid);
    // A zombie ('Z') counts as ended: it has exited and only waits to be reaped.
    if (!status.exists || status.state == 'Z') return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Root passes mode checks through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, so both are taken from
// the effective set for the length of the body; since capabilities are per thread, other threads
// keep them.
void WithModeHeeded(const std::string& path, unsigned mode, const std::function<void()>& body) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
  ThreadCapabilities saved;
  ASSERT_TRUE(saved.Read());
  ThreadCapabilities dropped = saved;
  for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    dropped.data[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
  // The mode is changed while the powers are still held; the Restore below gives them back before
  // resetting the mode, and st_mode & 07777 keeps the special bits but not the file type.
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  ASSERT_TRUE(dropped.Write());
  struct Restore {
    ThreadCapabilities& saved;
    const std::string& path;
    mode_t mode;
    ~Restore() {
      saved.Write();
      ::chmod(path.c_str(), mode);
    }
  } restore{saved, path, before.st_mode & 07777};
  body();
}

void WithReadOnlyFolder(const std::string& folder, const std::function<void()>& body) {
  // Mode 0555 lets the folder be listed and entered but nothing be made, renamed or removed in it.
  WithModeHeeded(folder, 0555, body);
}

void WithReadOnlyDisk(const std::string& folder, const std::function<void()>& body) {
  struct Restore {
    std::vector<std::pair<std::string, mode_t>> modes;
    ~Restore() {
      for (const auto& [file, mode] : modes) ::chmod(file.c_str(), mode);
    }
  } restore;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat st {};
    const std::string file = entry.path().string();
    // Links and subfolders are left as they are; only regular files lose their write bits.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Masking with 07555 keeps the special, read and execute bits: mode 0644 becomes 0444, 0755
    // stays 0755.
    ASSERT_EQ(::chmod(file.c_str(), st.st_mode & 07555), 0) << file;
    restore.modes.emplace_back(file, st.st_mode & 07777);
  }
  WithReadOnlyFolder(folder, body);
}

void WithReadOnlyFile(const std::string& file, const std::function<void()>& body) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0) << file;
  // Unlike WithModeHeeded, capabilities are left as they are here.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0) << file;
  struct Restore {
    const std::string& file;
    mode_t mode;
    ~Restore() { ::chmod(file.c_str(), mode); }
  } restore{file, before.st_mode & 07777};
  body();
}

void WithUnreadableFile(const std::string& file, const std::function<void()>& body) {
  WithModeHeeded(file, 0000, body);
}

int RunAsUser(unsigned uid, unsigned gid, const std::vector<unsigned>& groups, const std::function<int()>& body) {
  struct stat scratch {};
  // Mode 0711 lets the other user pass through the scratch folder to paths below it without
  // listing it.
  if (::stat(ScratchFolder().c_str(), &scratch) != 0 || ::chmod(ScratchFolder().c_str(), 0711) != 0) return -1;
  struct Restore {
    mode_t mode;
    ~Restore() { ::chmod(ScratchFolder().c_str(), mode); }
  } restore{scratch.st_mode & 07777};
  const int result = RunInChild([&] {
    const std::vector<gid_t> ids(groups.begin(), groups.end());
    // The groups first: once the user is no longer root, they can no longer be changed.
    if (::setgroups(ids.size(), ids.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) return 255;
    try {
      return body();
    } catch (const plat::RuntimeError& error) {
      return error.number();
    } catch (...) {
      return 255;
    }
  });
  // 255 stands for a failed switch of user or an unexpected exception and is returned as -1, as is
  // a failed fork or a child ended by a signal; a body that itself returns 255 also reads as -1.
  return result == 255 ? -1 : result;
}

int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // _exit ends the child without running exit handlers or static destructors, which would
  // otherwise run a second time in a copy of the test process; only the low byte survives, so 300
  // arrives as 44.
  if (child == 0) ::_exit(body() & 0xFF);
  int status = 0;
  // waitpid is retried when a signal interrupts it; any other failure gives -1.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int OnADiskOfItsOwn(const std::string& folder, const OwnDisk& disk, const std::function<void()>& make,
                    const std::function<int()>& body) {
  // The child gets a mount namespace of its own, and making "/" private stops its mounts from
  // reaching the parent's namespace.
  return RunInChild([&] {
    // Private: the disk is mounted for this child alone, and goes with it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(disk.type, folder.c_str(), disk.type, 0, disk.options) != 0)
      return kNoDisk;
    // `make` fills the new disk while it is still writable; the read-only remount comes after it.
    make();
    if (disk.readOnly && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return kNoDisk;
    return body();
  });
}

// Lists the backups present before, so the one the killed save leaves can be told from older ones;
// an empty string means none was left or the second name could not be made.
std::string LeaveACopyOfTheOldContents(const std::string& path) {
  const std::vector<std::string> before = plat::LeftBackupsOf(path);
  // A second name has the file written in place, as long as the save lasts.
  const std::string secondName = (std::filesystem::path(path).parent_path() / ".second name").string();
  if (::link(path.c_str(), secondName.c_str()) != 0) return {};
  RunInChild([&] {
    // The child kills itself the moment the backup is taken, so the save stops half-way;
    // RunInChild's -1 for a signal is not needed here.
    plat::SetInPlaceStepHook([](plat::InPlaceStep step) {
      if (step == plat::InPlaceStep::BackupTaken) ::raise(SIGKILL);
    });
    plat::ReplaceFile(path, "killed");
    return 0;
  });
  ::unlink(secondName.c_str());
  for (const std::string& copy : plat::LeftBackupsOf(path)) {
    if (std::find(before.begin(), before.end(), copy) == before.end()) return copy;
  }
  return {};
}

// A forked child opens `path` and flocks it with `kind`, so the lock belongs to another process
// and conflicts with locks this process takes; the pipes are close-on-exec, so programs a test
// starts do not inherit them.
LockHolder::LockHolder(const std::string& path, int kind) {
  int ready[2], release[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return;
  if (::pipe2(release, O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The child reports 'y' when the lock is taken and 'n' when the file cannot be opened or
    // locked.
    char c = fd >= 0 && ::flock(fd, kind) == 0 ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    (void)::read(release[0], &c, 1);  // until the test closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char c = 0;
  // If the child ends without writing, read gives 0 and held_ stays false; after a failed fork
  // pid_ is -1 and no read is tried.
  held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
  ::close(ready[0]);
}

LockHolder::~LockHolder() { LetGo(); }

void LockHolder::LetGo() {
  // Closing this end gives the child end-of-file, which lets it exit and so drop the lock; the
  // child is then reaped.
  if (release_ >= 0) ::close(std::exchange(release_, -1));
  if (pid_ > 0) {
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Both fields are reset, so a LetGo before the destructor makes the destructor do nothing.
    pid_ = -1;
  }
}

std::vector<TemporaryFolderCase> TemporaryFolderCases(const std::string& base) {
  namespace fs = std::filesystem;
  // The program's folder name carries the real user id, e.g. a suffix of "-1000" for user 1000.
  const std::string own = "baymora-" + std::to_string(::getuid());
  const std::string refused = "Path/File access error: the temporary folder ";
  std::vector<TemporaryFolderCase> cases;
  const auto add = [&](const std::string& name, const std::string& tmpdir, const std::string& runtime,
                       const std::string& folder, const std::string& cause) {
    // An empty cause means the folder is expected to be made; any other cause is the whole
    // expected message, behind the fixed prefix.
    cases.push_back({name, tmpdir, runtime, folder, cause.empty() ? "" : refused + cause});
  };
  // The program's folder is taken in `tmpdir`: the program makes a new one beside it.
  const auto addTaken = [&](const std::string& name, const std::string& tmpdir, const std::string& runtime) {
    // A taken case expects no fixed folder and no error; `taken` names the path already occupied,
    // beside which a new folder must appear.
    cases.push_back({name, tmpdir, runtime, "", "", tmpdir + "/" + own});
  };
  const auto dir = [&](const std::string& name) {
    const std::string path = base + "/" + name;
    fs::create_directories(path);
    return path;
  };

  // These folders are not made here: the program is expected to make the whole chain.
  std::string d = base + "/missing";
  add("a missing folder", d, "", d + "/" + own, "");
  d = base + "/missing parents/a/b";
  add("a missing folder under missing ones", d, "", d + "/" + own, "");

  // No private folder can be made at all.
  WriteFile(base + "/a file", "");
  add("a file", base + "/a file", "", base + "/a file/" + own, base + "/a file/" + own + " could not be made (Not a directory)");
  add("a missing folder under a file", base + "/a file/tmp", "", base + "/a file/tmp/" + own,
      base + "/a file/tmp could not be made (Not a directory)");

  // The program's name taken first, by this user or by anyone who may write the shared folder.
  d = dir("no folder");
  WriteFile(d + "/" + own, "");
  addTaken("a file in the folder's place", d, "");

  d = dir("open");
  fs::create_directory(d + "/" + own);
  ::chmod((d + "/" + own).c_str(), 0755);
  addTaken("a folder others may read", d, "");

  d = dir("open to all");
  fs::create_directory(d + "/" + own);
  ::chmod((d + "/" + own).c_str(), 0777);
  addTaken("a folder open to all", d, "");

  d = dir("link");
  fs::create_directory(d + "/elsewhere");
  ::chmod((d + "/elsewhere").c_str(), 0700);
  fs::create_directory_symlink(d + "/elsewhere", d + "/" + own);
  addTaken("a link to a folder", d, "");

  // Taken by another user, with the session's own runtime folder set: the new folder is made in
  // the shared folder all the same, on disk.
  if (::geteuid() == 0) {
    // Only root can hand a folder to another user, so this case exists only when running as root.
    d = dir("taken");
    fs::create_directory(d + "/tmp");
    fs::create_directory(d + "/tmp/" + own);
    ::chmod((d + "/tmp/" + own).c_str(), 0700);
    EXPECT_EQ(::chown((d + "/tmp/" + own).c_str(), kOtherUser, kOtherGroup), 0);
    fs::create_directory(d + "/run");
    ::chmod((d + "/run").c_str(), 0700);
    addTaken("a folder of another user's, with a runtime folder", d + "/tmp", d + "/run");
  }

  // The session's runtime folder, private or not, writable or not, is never used: it is kept in
  // memory and small.
  d = dir("private run");
  fs::create_directory(d + "/run");
  ::chmod((d + "/run").c_str(), 0700);
  // The tmp folder itself is not made here; the expected folder lies inside it, not in the runtime
  // folder.
  add("a private runtime folder", d + "/tmp", d + "/run", d + "/tmp/" + own, "");

  d = dir("read-only run");
  fs::create_directory(d + "/run");
  ::chmod((d + "/run").c_str(), 0500);
  add("a runtime folder of mode 0500", d + "/tmp", d + "/run", d + "/tmp/" + own, "");

  d = dir("shared run");
  fs::create_directory(d + "/run");
  ::chmod((d + "/run").c_str(), 0755);
  // Here TMPDIR is the case folder itself, so the program's folder is expected directly in it.
  add("a runtime folder open to others", d, d + "/run", d + "/" + own, "");
  return cases;
}

bool IsFolderOf(const TemporaryFolderCase& c, const std::string& path) {
  if (c.taken.empty()) return path == c.folder;
  // A new folder is the fixed name, a dash and six letters or digits, e.g. "...-1000-a1B2c3",
  // directly inside tmpdir.
  const std::regex made("baymora-" + std::to_string(::getuid()) + "-[A-Za-z0-9]{6}");
  const std::filesystem::path p(path);
  return p.parent_path() == c.tmpdir && std::regex_match(p.filename().string(), made);
}

std::vector<std::string> NewFoldersOf(const TemporaryFolderCase& c) {
  std::vector<std::string> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(c.tmpdir, error)) {
    const std::string path = entry.path().string();
    // For a case that is not taken nothing is listed, since its folder has a fixed path.
    if (!c.taken.empty() && IsFolderOf(c, path)) folders.push_back(path);
  }
  return folders;
}

std::string FolderState(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  // lstat reports a link itself, not its target; the mode is written in decimal, so a folder of
  // mode 0700 reads "16832".
  std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_gid) + ":";
  std::vector<std::string> names;
  std::error_code error;
  if (S_ISDIR(st.st_mode)) {
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) names.push_back(entry.path().filename().string());
  }
  // Sorted, so two states compare equal whatever order the folder is listed in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) state += " " + name;
  return state;
}

void WithTemporaryFolderOf(const TemporaryFolderCase& c, const std::function<void()>& body) {
  struct Restore {
    std::string tmpdir, runtime;
    bool hadRuntime;
    ~Restore() {
      ::setenv("TMPDIR", tmpdir.c_str(), 1);
      if (hadRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      else ::unsetenv("XDG_RUNTIME_DIR");
    }
  } restore{std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "", std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "",
            std::getenv("XDG_RUNTIME_DIR") != nullptr};
  ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
  if (c.runtime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
  else ::setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
  body();
}

ToolRun RunTool(const std::vector<std::string>& arguments, const ToolRunOptions& options) {
  ToolRun run;
  if (arguments.empty()) {
    ADD_FAILURE() << "no program to run";
    return run;
  }
  QProcess process;
  // The environment is replaced only when the options change it; otherwise the tool inherits this
  // process's.
  if (!options.environment.empty() || !options.unset.empty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment)
      environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    for (const std::string& name : options.unset) environment.remove(QString::fromStdString(name));
    process.setProcessEnvironment(environment);
  }
  if (!options.folder.empty()) process.setWorkingDirectory(QString::fromStdString(options.folder));
  // The modifier runs in the child after the fork and before the program starts.
  if (options.inChild) process.setChildProcessModifier(options.inChild);
  // Input from the null device, so a tool that reads its input meets end-of-file instead of
  // waiting until the time runs out.
  process.setStandardInputFile(QProcess::nullDevice());
  QStringList rest;
  for (size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
  process.start(QString::fromStdString(arguments[0]), rest);
  if (!process.waitForStarted(kProgramWaitMs)) {
    ADD_FAILURE() << arguments[0] << " could not be started: " << process.errorString().toStdString();
    return run;
  }
  if (!process.waitForFinished(kProgramWaitMs)) ADD_FAILURE() << arguments[0] << " did not end in time";
  else if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  // The two streams are joined one after the other, not in the order the tool wrote them.
  run.output = run.out + run.err;
  return run;
}

void EnterSession(const Session& session, const std::string& data) {
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("TMPDIR", session.tmpdir.c_str(), 1);
  if (session.runtime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
  else ::setenv("XDG_RUNTIME_DIR", session.runtime.c_str(), 1);
}

int WhileAFirstCopyRuns(const Session& first, const Session& second, const std::string& data,
                        const std::function<int()>& body) {
  int ready[2], done[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  if (::pipe2(done, O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return -1;
  }
  const pid_t copy = ::fork();
  if (copy == 0) {
    ::close(ready[0]);
    ::close(done[1]);
    EnterSession(first, data);
    // The first copy answers 'y' when PrevInstance found no other copy and so this copy holds the
    // single-copy place.
    const char took = plat::PrevInstance() ? 'n' : 'y';
    if (::write(ready[1], &took, 1) != 1) ::_exit(1);
    // Runs until the test closes its end of the pipe.
    char end = 0;
    // Blocks until every write end of `done` is closed, which reads as end-of-file; an interrupted
    // read is retried.
    while (::read(done[0], &end, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char took = 0;
  ssize_t got = 0;
  while ((got = ::read(ready[0], &took, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  int result = -1;
  // The body runs only when the first copy took the place; otherwise the result stays -1.
  if (got == 1 && took == 'y') {
    result = RunInChild([&] {
      ::close(done[1]);
      EnterSession(second, data);
      return body();
    });
  }
  ::close(done[1]);
  int status = 0;
  ::waitpid(copy, &status, 0);
  return result;
}

}  // namespace bym::test
