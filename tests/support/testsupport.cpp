#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <grp.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/runtime/filestore.h"
#include "platform/runtime/runtimeerror.h"

namespace bym::test {

namespace {

// The capabilities of the calling thread (the system keeps them per thread).
struct ThreadCapabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  bool Read() { return ::syscall(SYS_capget, &header, data) == 0; }
  bool Write() { return ::syscall(SYS_capset, &header, data) == 0; }
};

}  // namespace

std::string MakeTempFolder(const std::string& name) {
  static int counter = 0;
  const std::string path = ScratchFolder() + "/" + name + "-" + std::to_string(++counter);
  std::filesystem::create_directories(path);
  return path;
}

int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const plat::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

bool EndToEndSkipped() {
  const char* skip = std::getenv("BAYMORA_SKIP_END_TO_END");
  return skip && std::strcmp(skip, "1") == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void WithFileSizeLimit(size_t bytes, const std::function<void()>& body) {
  // As in the programs: a write past the limit fails rather than ending the process.
  plat::IgnoreFileSizeSignal();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit{static_cast<rlim_t>(bytes), saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  struct Lift {
    rlimit saved;
    ~Lift() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  } lift{saved};
  body();
}

void WriteScript(const std::string& path, const std::string& pidFile, const std::string& then) {
  // Written under another name and renamed: the number is never read half-written.
  WriteFile(path, "#!/bin/sh\necho $$ > '" + pidFile + ".part' && /bin/mv '" + pidFile + ".part' '" + pidFile + "'\n" +
                      then + "\n");
  std::filesystem::permissions(path, std::filesystem::perms(0755));
}

int WaitForPidFile(const std::string& pidFile) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramWait;
  while (!std::filesystem::exists(pidFile)) {
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::stoi(ReadFile(pidFile));
}

ProcessStatus StatusOf(int pid) {
  ProcessStatus status;
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // "pid (name) state parent ...": the name may hold blanks and brackets; it ends at the last ")".
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return status;
  std::istringstream rest(stat.substr(close + 1));
  status.exists = static_cast<bool>(rest >> status.state >> status.parent);
  return status;
}

std::vector<int> ChildrenOfThisProcess() {
  std::vector<int> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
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
    if (!status.exists || status.state == 'Z') return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

namespace {

// Runs `body` with `path` of mode `mode`, which the superuser, whom permissions do not stop (tests
// run as root), meanwhile heeds on the calling thread: it gives up CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH from its effective set, keeping them permitted, so they can be taken up
// again. The mode and the powers come back afterwards, also when `body` throws.
void WithModeHeeded(const std::string& path, mode_t mode, const std::function<void()>& body) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
  ThreadCapabilities saved;
  ASSERT_TRUE(saved.Read());
  ThreadCapabilities dropped = saved;
  for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    dropped.data[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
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

}  // namespace

void WithReadOnlyFolder(const std::string& folder, const std::function<void()>& body) {
  WithModeHeeded(folder, 0555, body);
}

void WithReadOnlyFile(const std::string& file, const std::function<void()>& body) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0) << file;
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
  if (::stat(ScratchFolder().c_str(), &scratch) != 0 || ::chmod(ScratchFolder().c_str(), 0711) != 0) return -1;
  struct Restore {
    mode_t mode;
    ~Restore() { ::chmod(ScratchFolder().c_str(), mode); }
  } restore{scratch.st_mode & 07777};
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const std::vector<gid_t> ids(groups.begin(), groups.end());
    // The groups first: once the user is no longer root, they can no longer be changed.
    if (::setgroups(ids.size(), ids.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(255);
    int result = 0;
    try {
      result = body();
    } catch (const plat::RuntimeError& error) {
      result = error.number();
    } catch (...) {
      ::_exit(255);
    }
    ::_exit(result & 0xFF);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

std::vector<TemporaryFolderCase> TemporaryFolderCases(const std::string& base) {
  namespace fs = std::filesystem;
  const std::string own = "baymora-" + std::to_string(::getuid());
  const std::string refused = "Path/File access error: the temporary folder ";
  std::vector<TemporaryFolderCase> cases;
  const auto add = [&](const std::string& name, const std::string& tmpdir, const std::string& runtime,
                       const std::string& folder, const std::string& cause) {
    cases.push_back({name, tmpdir, runtime, folder, cause.empty() ? "" : refused + cause});
  };
  const auto dir = [&](const std::string& name) {
    const std::string path = base + "/" + name;
    fs::create_directories(path);
    return path;
  };

  std::string d = base + "/missing";
  add("a missing folder", d, "", d + "/" + own, "");
  d = base + "/missing parents/a/b";
  add("a missing folder under missing ones", d, "", d + "/" + own, "");

  WriteFile(base + "/a file", "");
  add("a file", base + "/a file", "", base + "/a file/" + own, base + "/a file/" + own + " could not be made (Not a directory)");
  add("a missing folder under a file", base + "/a file/tmp", "", base + "/a file/tmp/" + own,
      base + "/a file/tmp could not be made (Not a directory)");

  d = dir("no folder");
  WriteFile(d + "/" + own, "");
  add("a file in the folder's place", d, "", d + "/" + own, d + "/" + own + " is not a folder");

  d = dir("open");
  fs::create_directory(d + "/" + own);
  ::chmod((d + "/" + own).c_str(), 0755);
  add("a folder others may read", d, "", d + "/" + own, d + "/" + own + " is open to other users (mode 0755; it must be 0700)");

  d = dir("link");
  fs::create_directory(d + "/elsewhere");
  ::chmod((d + "/elsewhere").c_str(), 0700);
  fs::create_directory_symlink(d + "/elsewhere", d + "/" + own);
  add("a link to a folder", d, "", d + "/" + own, d + "/" + own + " is a link");

  // Taken first by someone else in a shared folder: in the session's own runtime folder the
  // program's folder is out of their reach.
  d = dir("taken");
  fs::create_directory(d + "/tmp");
  fs::create_directory(d + "/tmp/" + own);
  ::chmod((d + "/tmp/" + own).c_str(), 0700);
  const bool superuser = ::geteuid() == 0;
  if (superuser) {
    EXPECT_EQ(::chown((d + "/tmp/" + own).c_str(), 65534, 65534), 0);
    add("a folder of another user's", d + "/tmp", "", d + "/tmp/" + own, d + "/tmp/" + own + " belongs to another user");
  } else {
    ::chmod((d + "/tmp/" + own).c_str(), 0777);
  }
  fs::create_directory(d + "/run");
  ::chmod((d + "/run").c_str(), 0700);
  add("the session's runtime folder", d + "/tmp", d + "/run", d + "/run/" + own, "");

  // A runtime folder that is not the session's own is passed over.
  d = dir("shared run");
  fs::create_directory(d + "/run");
  ::chmod((d + "/run").c_str(), 0755);
  add("a runtime folder open to others", d, d + "/run", d + "/" + own, "");
  return cases;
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
  if (!options.environment.empty() || !options.unset.empty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment)
      environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    for (const std::string& name : options.unset) environment.remove(QString::fromStdString(name));
    process.setProcessEnvironment(environment);
  }
  if (!options.folder.empty()) process.setWorkingDirectory(QString::fromStdString(options.folder));
  if (options.inChild) process.setChildProcessModifier(options.inChild);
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
  run.output = run.out + run.err;
  return run;
}


}  // namespace bym::test
