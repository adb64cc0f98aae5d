#pragma once
// What the main window's file commands share around a file dialog: the dialog may be cancelled
// (error 32755) and may change the current folder, which the command puts back.
#include <filesystem>
#include <functional>

namespace bym {

// Runs a common dialog; false when the user cancelled it (error 32755), other errors go on.
bool ShowUnlessCancelled(const std::function<void()>& show);

// The current folder, put back after a dialog that may have changed it.
class CurrentFolderKeeper {
public:
  CurrentFolderKeeper();
  void Restore();

private:
  std::filesystem::path folder_;
};

}  // namespace bym
