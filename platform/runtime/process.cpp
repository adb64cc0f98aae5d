#include "platform/runtime/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// Children we stopped waiting for. They are collected at the next start, so none stays a
// zombie for longer than it must, without a thread or a signal handler of our own.
std::mutex orphanMutex;
std::vector<pid_t> orphans;

void CollectOrphans() {
  std::lock_guard lock(orphanMutex);
  for (auto it = orphans.begin(); it != orphans.end();) {
    const pid_t done = waitpid(*it, nullptr, WNOHANG);
    if (done == *it || (done < 0 && errno == ECHILD)) it = orphans.erase(it);
    else ++it;
  }
}

// posix_spawn reports a program that cannot be executed (missing, not executable, not a
// program) as its own failure, so "did it start" has a true answer.
bool Spawn(const std::vector<std::string>& arguments, pid_t& pid, std::string& error) {
  if (arguments.empty() || arguments[0].empty()) {
    error = "No program was named.";
    return false;
  }
  std::vector<char*> argv = Argv(arguments);
  const int rc = posix_spawn(&pid, arguments[0].c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  return true;
}

class UnixProcesses : public ProcessBackend {
public:
  ProcessRun run(const std::vector<std::string>& arguments, std::chrono::milliseconds waitLimit,
                 const std::function<void()>& whileWaiting) override {
    CollectOrphans();
    ProcessRun result;
    pid_t pid = 0;
    if (!Spawn(arguments, pid, result.error)) return result;
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        result.finished = true;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        return result;
      }
      if (done < 0 && errno != EINTR) {
        // Someone else collected it (a toolkit's own child handler): it has ended.
        result.finished = true;
        return result;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      if (whileWaiting) whileWaiting();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(orphanMutex);
    orphans.push_back(pid);
    return result;
  }

  bool startDetached(const std::vector<std::string>& arguments, std::string* error) override {
    // A run without a wait: the child is collected later, never waited for.
    const ProcessRun r = run(arguments, std::chrono::milliseconds(0), {});
    if (error) *error = r.error;
    return r.started;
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
