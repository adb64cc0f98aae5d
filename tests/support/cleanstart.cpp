#include "tests/support/cleanstart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/runtime/datetime.h"
#include "platform/runtime/mail.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/systemclock.h"

extern char** environ;

namespace bym::test {
namespace {

// The signals a test handles or ignores itself (a request to end, a file too large, a closed
// pipe). SIGCHLD is not among them: the toolkit's processes keep their own handler for it.
constexpr int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ};

// The resource limits a test may lower to play a full disk, a process short of files or memory.
constexpr int kLimits[] = {RLIMIT_FSIZE, RLIMIT_NOFILE, RLIMIT_AS, RLIMIT_DATA, RLIMIT_CORE, RLIMIT_STACK, RLIMIT_NPROC};

std::vector<Reset>& Resets() {
  static std::vector<Reset> resets;
  return resets;
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals) variables.emplace(std::string(*entry, static_cast<size_t>(equals - *entry)), equals + 1);
  }
  return variables;
}

// A file that an open file of some process holds a lock on: this process's single-copy lock,
// which a copy it starts (a forked one) must still find where the program put it.
bool HeldLocked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// Removes everything inside `folder` but locked files, also what a test left unwritable (a
// folder without write permission, as the program's user meets it); true when something stays.
bool EmptyFolder(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) entries.push_back(entry.path().string());
  bool kept = false;
  for (const std::string& path : entries) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ::chmod(path.c_str(), 0700);
      if (EmptyFolder(path) || ::rmdir(path.c_str()) != 0) kept = true;
    } else if (S_ISREG(st.st_mode) && HeldLocked(path)) {
      kept = true;
    } else if (::unlink(path.c_str()) != 0) {
      kept = true;
    }
  }
  return kept;
}

}  // namespace

CleanStart::CleanStart(std::string home) : home_(std::move(home)) {
  for (const auto& [name, value] : Environment()) environment_.push_back(name + "=" + value);
  locale_ = std::setlocale(LC_ALL, nullptr);
  for (const int signal : kSignals) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    signals_.push_back(action);
  }
  umask_ = ::umask(022);
  ::umask(umask_);
  std::error_code error;
  workingFolder_ = std::filesystem::current_path(error).string();
  for (const int resource : kLimits) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) == 0) limits_.emplace_back(resource, limit);
  }
}

void CleanStart::Restore() {
  // The environment: what a test set or removed (TMPDIR, PATH, XDG_CONFIG_DIRS ...) is undone.
  std::map<std::string, std::string> wanted;
  for (const std::string& entry : environment_) {
    const size_t equals = entry.find('=');
    wanted.emplace(entry.substr(0, equals), entry.substr(equals + 1));
  }
  for (const auto& [name, value] : Environment()) {
    if (!wanted.count(name)) ::unsetenv(name.c_str());
  }
  for (const auto& [name, value] : wanted) ::setenv(name.c_str(), value.c_str(), 1);
  // The C library's language (a test of another language's numbers sets its own).
  std::setlocale(LC_ALL, locale_.c_str());

  // What a test that failed half-way may have left changed for the process: the mask new files
  // get their mode through, the working folder and the limits on files, memory and processes.
  // A limit a test lowered can be raised again only as far as its hard limit allows, which root
  // may always and a user may when the test lowered the soft limit alone.
  ::umask(umask_);
  std::error_code error;
  std::filesystem::current_path(workingFolder_, error);
  for (const auto& [resource, limit] : limits_) {
    struct rlimit now {};
    if (::getrlimit(resource, &now) == 0 && (now.rlim_cur != limit.rlim_cur || now.rlim_max != limit.rlim_max))
      ::setrlimit(resource, &limit);
  }

  // The home: no settings, registry, data, temporary or document files, and no folder an
  // earlier test made in it.
  ::chmod(home_.c_str(), 0700);
  EmptyFolder(home_);
  for (const char* sub : kHomeFolders) std::filesystem::create_directories(home_ + "/" + sub);

  // The runtime's services: the system's again.
  plat::SetNumberSeparators("", "");
  plat::SetNowOverride(-1);
  plat::SetDateLanguageOverride("");
  plat::SetProgramFolderOverride("");
  plat::SetProcessBackend(nullptr);
  plat::SetMailBackend(nullptr);
  plat::SetClockBackend(nullptr);
  plat::SetSoundBackend(nullptr);

  for (Reset reset : Resets()) reset();

  // The signals, last: a layer's reset puts back what the program changed, and this what a test
  // changed itself.
  for (size_t k = 0; k < signals_.size(); ++k) ::sigaction(kSignals[k], &signals_[k], nullptr);
}

bool RegisterReset(Reset reset) {
  Resets().push_back(reset);
  return true;
}

}  // namespace bym::test
