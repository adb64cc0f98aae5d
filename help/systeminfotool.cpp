/*
 * Finds the first installed tool from a fixed list and starts it without waiting, telling the user
 * when none can be found or started. Candidates keeps the list once, in the order tried;
 * FindSystemInfoTool turns the first one that plat::FindProgram locates into an argument list, and
 * LaunchSystemInfo passes that list to plat::StartDetached.
 */
#include "help/systeminfotool.h"

#include "platform/dialogs.h"
#include "platform/runtime/process.h"

namespace bym {
namespace {

struct Candidate {
  const char* program;
  std::vector<std::string> arguments;
};

// In the order they are tried: a tool made for the purpose first, then the desktops' own.
const std::vector<Candidate>& Candidates() {
  static const std::vector<Candidate> tools = {
      {"hardinfo", {}},
      {"kinfocenter", {}},
      {"gnome-control-center", {"info-overview"}},
      {"xfce4-about", {}},
  };
  return tools;
}

}  // namespace

std::vector<std::string> FindSystemInfoTool() {
  for (const Candidate& c : Candidates()) {
    const std::string path = plat::FindProgram(c.program);
    // An empty path means the tool is not installed, so the next candidate is tried.
    if (path.empty()) continue;
    std::vector<std::string> arguments{path};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    return arguments;
  }
  return {};
}

void LaunchSystemInfo() {
  const std::vector<std::string> tool = FindSystemInfoTool();
  // The check is short-circuited, so an empty list is never passed to StartDetached.
  if (tool.empty() || !plat::StartDetached(tool)) {
    plat::MsgBox("System Information Is Unavailable At This Time", plat::vbOKOnly, plat::kAppTitle);
  }
}

}  // namespace bym
