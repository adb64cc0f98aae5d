#include "platform/runtime/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace plat {
namespace {

std::vector<char*> Argv(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Both ends of a pipe, closed on every way out and in every program started.
class Pipe {
public:
  Pipe() {
    if (::pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    Close(0);
    Close(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Ok() const { return fd[0] >= 0; }
  void Close(int end) {
    if (fd[end] >= 0) ::close(fd[end]);
    fd[end] = -1;
  }
  int fd[2];
};

// A read of a whole value: true when it came; false at the end of the pipe (nobody will write).
template <typename T>
bool ReadValue(int fd, T& value) {
  size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(&value) + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

void WriteValue(int fd, const void* value, size_t size) {
  while (::write(fd, value, size) < 0 && errno == EINTR) {
  }
}

pid_t WaitFor(pid_t pid, int& status, int options) {
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, options);
    if (done >= 0 || errno != EINTR) return done;
  }
}

// The children of a program are its own to collect: one that ends before it is collected stays
// a zombie under the program. So the program is started by a watcher of ours, which is its
// parent: the watcher reports whether the program could be executed and, while we watch, how it
// ended; once we stop watching, the watcher ends and we collect it, and the program, if it is
// still running, goes on as a child of the system, which collects it when it ends. Nothing of
// ours is left to collect later, no thread and no signal handler is needed, and children that
// others start and wait for (a toolkit's) are never touched.
//
// Only calls that are safe in the child of a program with threads run between fork and exec:
// the argument list is made before.
class Launch {
public:
  // Starts `arguments`; `Started` tells whether it runs.
  explicit Launch(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0].empty()) {
      error_ = "No program was named.";
      return;
    }
    if (!execReport_.Ok() || !endReport_.Ok()) {
      error_ = std::strerror(errno);
      return;
    }
    std::vector<char*> argv = Argv(arguments);
    watcher_ = ::fork();
    if (watcher_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    if (watcher_ == 0) Watch(argv.data());
    execReport_.Close(1);
    endReport_.Close(1);
    // The report of the exec comes at once: a number when it failed, the end of the pipe when
    // the program runs (the pipe closes on exec).
    int failure = 0;
    if (ReadValue(execReport_.fd[0], failure)) {
      error_ = std::strerror(failure);
      Release();
      return;
    }
    started_ = true;
  }

  ~Launch() { Release(); }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

  // True, with the program's wait status, when it has ended; false while it runs.
  bool Ended(int& status) {
    pollfd ready{endReport_.fd[0], POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0) return false;
    // A watcher gone without a report has lost its program: it counts as ended, status unknown.
    if (!ReadValue(endReport_.fd[0], status)) status = -1;
    return true;
  }

  // Stops watching: the watcher ends and is collected.
  void Release() {
    endReport_.Close(0);
    if (watcher_ > 0) {
      int status = 0;
      WaitFor(watcher_, status, 0);
      watcher_ = -1;
    }
  }

private:
  // The watcher: starts the program, then reports its end, until nobody watches any more.
  [[noreturn]] void Watch(char* const* argv) {
    execReport_.Close(0);
    endReport_.Close(0);
    // A child handler the program installed has no business here: the watcher collects its
    // program itself.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &plain, nullptr);
    const pid_t program = ::fork();
    if (program == 0) {
      // The program gets the file size signal at its default, as from a shell: only this
      // program ignores it (IgnoreFileSizeSignal), and an ignored signal would stay ignored.
      ::sigaction(SIGXFSZ, &plain, nullptr);
      ::execve(argv[0], argv, environ);
      const int failure = errno;
      WriteValue(execReport_.fd[1], &failure, sizeof failure);
      ::_exit(127);
    }
    if (program < 0) {
      const int failure = errno;
      WriteValue(execReport_.fd[1], &failure, sizeof failure);
      ::_exit(1);
    }
    ::close(execReport_.fd[1]);
    // A report nobody reads any more must not end the watcher by a signal of its own.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    for (;;) {
      int status = 0;
      const pid_t done = WaitFor(program, status, WNOHANG);
      if (done == program) {
        WriteValue(endReport_.fd[1], &status, sizeof status);
        ::_exit(0);
      }
      if (done < 0) ::_exit(0);
      // The reading end closed: we stopped watching.
      pollfd gone{endReport_.fd[1], 0, 0};
      if (::poll(&gone, 1, 10) > 0 && (gone.revents & (POLLERR | POLLHUP)) != 0) ::_exit(0);
    }
  }

  Pipe execReport_;
  Pipe endReport_;
  pid_t watcher_ = -1;
  bool started_ = false;
  std::string error_;
};

class UnixProcesses : public ProcessBackend {
public:
  ProcessRun run(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                 const std::function<void()>& whileWaiting) override {
    ProcessRun result;
    Launch launch(arguments);
    result.error = launch.Error();
    result.started = launch.Started();
    if (!result.started) return result;
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    for (;;) {
      int status = 0;
      if (launch.Ended(status)) {
        result.finished = true;
        if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        return result;
      }
      if (std::chrono::steady_clock::now() >= deadline) return result;
      if (whileWaiting) whileWaiting();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  bool startDetached(const std::vector<std::string>& arguments, std::string* error) override {
    Launch launch(arguments);
    if (error) *error = launch.Error();
    return launch.Started();
  }
};

UnixProcesses& RealBackend() {
  static UnixProcesses backend;
  return backend;
}

ProcessBackend* current = nullptr;

}  // namespace

void SetProcessBackend(ProcessBackend* backend) { current = backend; }
ProcessBackend& CurrentProcessBackend() { return current ? *current : RealBackend(); }

ProcessRun RunProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                      const std::function<void()>& whileWaiting) {
  return CurrentProcessBackend().run(arguments, waitLimit, whileWaiting);
}

bool StartDetached(const std::vector<std::string>& arguments, std::string* error) {
  return CurrentProcessBackend().startDetached(arguments, error);
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry would mean the current folder; a program is never taken from there.
    if (!folder.empty() && folder[0] == '/') {
      const std::string candidate = folder + "/" + name;
      struct stat st {};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

ProcessRun ScriptedProcesses::run(const std::vector<std::string>& arguments, std::chrono::milliseconds,
                                  const std::function<void()>& whileWaiting) {
  calls_.push_back({arguments, false});
  ProcessRun result;
  if (!failWith.empty()) {
    result.error = failWith;
    return result;
  }
  result.started = true;
  if (whileWaiting) whileWaiting();
  if (onRun) onRun(arguments);
  result.finished = finishes;
  if (finishes) result.exitCode = exitCode;
  return result;
}

bool ScriptedProcesses::startDetached(const std::vector<std::string>& arguments, std::string* error) {
  calls_.push_back({arguments, true});
  if (!failWith.empty()) {
    if (error) *error = failWith;
    return false;
  }
  if (onRun) onRun(arguments);
  return true;
}

std::chrono::milliseconds TimeSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks after the system's boot. The fields
  // are counted after the program's name, which ends with the last ")" and may hold blanks.
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return std::chrono::milliseconds(0);
  char line[1024];
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  char* p = read ? std::strrchr(line, ')') : nullptr;
  if (!p) return std::chrono::milliseconds(0);
  unsigned long long startTicks = 0;
  int field = 2;
  for (const char* token = std::strtok(p + 1, " "); token; token = std::strtok(nullptr, " ")) {
    if (++field == 22) {
      startTicks = std::strtoull(token, nullptr, 10);
      break;
    }
  }
  timespec now {};
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (field != 22 || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
    return std::chrono::milliseconds(0);
  const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  const long long startMs = static_cast<long long>(startTicks * 1000 / static_cast<unsigned long long>(ticksPerSecond));
  return std::chrono::milliseconds(std::max(0LL, nowMs - startMs));
}

}  // namespace plat
