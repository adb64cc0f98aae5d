#pragma once
// The starting files the program ships (help pages, the equipment table): made when it is built
// and put where the program looks for them, but never in place of a user's own file there.
#include <string>
#include <string_view>

namespace plat {

// What InstallStartingFile did with the file the user finds.
enum class StartingFile {
  Installed,  // there was none: the build's file is there now
  Updated,    // it was the build's file of an earlier build, unchanged: now it is this build's
  Current,    // it is this build's file already
  KeptOwn,    // it is the user's own (changed, or never the build's): left as it is
};
// `made` is the contents the build made, `target` the file the program reads and `record` a copy
// of what the build last put at `target`, which tells the build's own file from the user's.
// Raises what writing a file raises.
StartingFile InstallStartingFile(std::string_view made, const std::string& target, const std::string& record);

}  // namespace plat
