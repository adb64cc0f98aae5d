#pragma once
// The desktop's system information tool, which the About box starts on request: the first of
// the known tools that is installed (hardinfo, KDE's info centre, the "About" panel of GNOME's
// settings, Xfce's about window), started from an argument list and not waited for.
#include <string>
#include <vector>

namespace bym {

// The argument list that starts the tool (its full path first), or an empty list when none of
// them is installed.
std::vector<std::string> FindSystemInfoTool();

// Starts the tool; when there is none, or it cannot be started, says "System Information Is
// Unavailable At This Time".
void LaunchSystemInfo();

}  // namespace bym
