#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
// run as root), meanwhile heeds on the calling thread: it gives up CAP_DAC_OVERRIDE from its
// effective set, keeping it permitted, so it can be taken up again. The mode and the power come
// back afterwards, also when `body` throws.
void WithModeHeeded(const std::string& path, mode_t mode, const std::function<void()>& body) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
  ThreadCapabilities saved;
  ASSERT_TRUE(saved.Read());
  ThreadCapabilities dropped = saved;
  dropped.data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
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
  WithModeHeeded(file, 0444, body);
}

}  // namespace bym::test
