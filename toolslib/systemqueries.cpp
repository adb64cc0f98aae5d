// Files, processes and the system: existence and write times of files, running a program, the
// system's name and version, the computer's name and address, a volume's serial number, pauses,
// sounds, a window's Close command, clock text and weights.
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime/localeformat.h"
#include "platform/runtime/process.h"
#include "platform/runtime/events.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/windowservice.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// Names are measured against the system's own path limit (PATH_MAX, counting the terminating
// NUL): a longer one is refused with the library's message, and the look-up uses at most the
// PATH_MAX - 1 characters a path can hold. A part of a path over the system's 255 bytes is the
// system's to refuse, which counts as no match.
constexpr size_t kMaxName = PATH_MAX;
constexpr size_t kPatternLength = PATH_MAX - 1;

// How long EXECCMD waits for the program it started. It keeps the program's windows painted
// meanwhile; a program that outlives this keeps running and the call returns.
constexpr std::chrono::minutes kExecWaitLimit(5);

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool Matches(std::string_view pattern, std::string_view name) {
  // Iterative match of "*" (any run) and "?" (one character), remembering the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Patterns match as Windows file searches do, which the library's callers write them for: "*.*"
// takes every name, and "name.*" also a name without an extension.
bool NameMatches(std::string_view pattern, std::string_view name) {
  if (Matches(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return Matches(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

// The entries a search pattern finds, in name order. Wildcards count in the last part of the
// path only; the folder's own "." and ".." are not entries.
std::vector<std::string> FindEntries(const std::string& pattern) {
  std::vector<std::string> found;
  if (pattern.empty()) return found;
  const size_t slash = pattern.rfind('/');
  const std::string leaf = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  struct stat st {};
  if (!HasWildcard(leaf)) {
    if (lstat(pattern.c_str(), &st) == 0) found.push_back(pattern);
    return found;
  }
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
  if (HasWildcard(folder)) return found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (NameMatches(leaf, name)) found.push_back(slash == std::string::npos ? std::string(name) : pattern.substr(0, slash + 1) + std::string(name));
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

int16_t Exist(std::string_view name) {
  if (name.size() > kMaxName) {
    Message("Invalid File Name (TOO LONG)", "Exist()");
    return 0;
  }
  const std::string pattern(TrimBlanks(name).substr(0, kPatternLength));
  return FindEntries(pattern).empty() ? 0 : -1;
}

std::string LastTwo(const std::string& text) { return text.size() <= 2 ? text : text.substr(text.size() - 2); }

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

int16_t EXIST(plat::BSTR* name) {
  return Guarded<int16_t>(0, [&] { return Exist(Text(name)); });
}

plat::BSTR FILELASTWRITETIME(plat::BSTR* name) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const std::string_view n = Text(name);
    if (n.size() > kMaxName) {
      Message("Invalid File Name (TOO LONG)", "LastFileWriteTime");
      return Result({});
    }
    const std::vector<std::string> found = FindEntries(std::string(n.substr(0, kPatternLength)));
    struct stat st {};
    if (found.empty() || lstat(found.front().c_str(), &st) != 0) return Result({});
    return Result(plat::LocaleShortDateTime(st.st_mtim.tv_sec));
  });
}

int32_t EXECCMD(plat::BSTR* command, const int32_t* window, const int16_t* hide) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    const std::string_view text = Text(command);
    if (Exist(text) != -1) {
      Message("The program " + std::string(text) + " does not exist", "ExecCmd Error");
      return 0;
    }
    // The command text names the program itself: it goes to the system as the program's path,
    // never to a shell, so nothing in it is taken as a command or an argument.
    const std::string program(TrimBlanks(text));
    const bool hideWindow = Value(hide) != 0;
    const plat::WindowHandle handle = Value(window);
    bool hidden = false;
    const plat::ProcessRun run = plat::RunProgram({program}, kExecWaitLimit, [&] {
      if (hideWindow && !hidden) hidden = plat::ShowWindowByHandle(handle, false);
      plat::DoEvents();
    });
    if (hidden) plat::ShowWindowByHandle(handle, true);
    if (!run.started) {
      Message("The program " + std::string(text) + " could not be started: " + run.error, "ExecCmd Error");
      return 0;
    }
    return -1;
  });
}

plat::BSTR GETOSVERSION() {
  return Guarded<plat::BSTR>(nullptr, [] {
    utsname name {};
    if (uname(&name) != 0) return Result("GetVersionEx Failed");
    return Result(std::string(name.sysname) + " " + name.release);
  });
}

plat::BSTR GETCOMPUTERNAMEAPI() {
  return Guarded<plat::BSTR>(nullptr, [] {
    char buffer[255] = {};
    if (gethostname(buffer, 254) != 0) return Result({});
    buffer[254] = '\0';
    return Result(buffer);
  });
}

plat::BSTR GETLOCALIPADDRESS() {
  return Guarded<plat::BSTR>(nullptr, [] {
    // The first IPv4 address of a network interface that is up; the loopback address only when
    // the computer has no other.
    uint32_t address = 0, loopback = 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
      for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
        const uint32_t value = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
        if (a->ifa_flags & IFF_LOOPBACK) {
          if (!loopback) loopback = value;
        } else if (!address) {
          address = value;
        }
      }
      freeifaddrs(list);
    }
    if (!address) address = loopback;
    const auto* b = reinterpret_cast<const unsigned char*>(&address);  // network order
    return Result(std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                  std::to_string(b[3]));
  });
}

plat::BSTR DRIVESERIALNUMBER(plat::BSTR* drive) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const std::string path(Text(drive));
    struct statvfs fs {};
    if (path.empty() || statvfs(path.c_str(), &fs) != 0) return Result("Cannot Read Drive " + path);
    // The file system's identifier stands for the volume serial number.
    const auto serial = static_cast<uint32_t>(fs.f_fsid);
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
    return Result(text);
  });
}

plat::BSTR WINSOCKSTATE(const int16_t* state) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    static const char* const texts[] = {"Default (0) Closed",
                                        "Open (1)",
                                        "Listening (2)",
                                        "Connection pending (3)",
                                        "Resolving host (4)",
                                        "Host resolved (5)",
                                        "Connecting (6)",
                                        "Connected (7)",
                                        "Peer is closing the connection (8)",
                                        "Error (9)"};
    const int s = Value(state);
    return Result(s >= 0 && s <= 9 ? texts[s] : "");
  });
}

void DELAY(const int32_t* milliseconds) {
  // A negative time is no delay at all (taken as unsigned it would be an endless wait).
  Guarded([&] {
    const int32_t ms = Value(milliseconds);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
}

void ALARM(const int16_t* kind) {
  Guarded([&] {
    switch (Value(kind)) {
      case 16: plat::PlaySystemSound("SystemHand"); break;
      case 32: plat::PlaySystemSound("SystemQuestion"); break;
      case 0: plat::PlaySystemSound("SystemDefault"); break;
      default: plat::PlaySystemSound("SystemExclamation"); break;
    }
  });
}

int32_t DISABLECLOSEBUTTON(const int32_t* window) {
  return Guarded<int32_t>(0, [&] { return plat::RemoveCloseCommand(Value(window)) ? -1 : 0; });
}

plat::BSTR SECONDSTOTIME(const int32_t* seconds) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    long long s = Value(seconds);
    long long r = s % 60;  // the remainder keeps the sign of s
    std::string t = ":" + LastTwo(SignedText(r + 100));
    s -= r;
    if (s == 0) return Result("0" + t);
    r = s % 3600;
    t = LastTwo(SignedText(r / 60 + 100)) + t;
    s -= r;
    if (s == 0) return Result(t);
    r = s % 86400;
    t = LastTwo(SignedText(r / 3600 + 100)) + ":" + t;
    s -= r;
    if (s == 0) return Result(t);
    return Result(SignedText(s / 86400) + ":" + t);
  });
}

void CONVERTWEIGHT(const int16_t* mode, const float* weight, float* converted) {
  Guarded([&] {
    if (!converted) return;
    const double w = Value(weight);
    switch (Value(mode)) {
      case 1: *converted = static_cast<float>(w * 0.453592); break;
      case 2: *converted = static_cast<float>(w * 2.204623); break;
      default: *converted = static_cast<float>(w); break;
    }
  });
}

plat::BSTR ZORDLLVERSION1() {
  return Guarded<plat::BSTR>(nullptr, [] { return Result("1.02"); });
}

}  // extern "C"
