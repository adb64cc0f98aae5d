#pragma once
// What every test starts from, whatever ran before it in the same process: the environment, the
// C library's language, the signals' handling, the file mode mask, the working folder, the
// resource limits and the private home as the test program made them, the platform's services back to the system's (the scripted dialogs excepted), and the
// state each linked layer of the program keeps for its whole run put back as before its start
// (tests/support/resets/, one file per layer, built into each test program that links the layer).
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace bym::test {

// The folders of the private home, made empty before each test.
inline constexpr const char* kHomeFolders[] = {"config", "data", "tmp", "Documents"};

class CleanStart {
public:
  // Takes the process's environment as it is now; `home` is the private home.
  explicit CleanStart(std::string home);
  // Puts everything back, as before the first test.
  void Restore();

private:
  std::string home_;
  std::vector<std::string> environment_;
  std::string locale_;
  std::vector<struct sigaction> signals_;
  mode_t umask_ = 022;
  std::string workingFolder_;
  std::vector<std::pair<int, struct rlimit>> limits_;
};

// A layer's own reset, run by Restore in the order registered (at static initialisation, by a
// file of tests/support/resets/).
using Reset = void (*)();
bool RegisterReset(Reset reset);

}  // namespace bym::test
