/*
 * Runs a file dialog so that cancelling returns false while other errors propagate, and records
 * the current folder at construction so Restore can put it back afterwards.
 */
#include "mainwindow/filedialogsteps.h"

#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace fs = std::filesystem;

bool ShowUnlessCancelled(const std::function<void()>& show) {
  try {
    show();
    return true;
  } catch (const plat::RuntimeError& e) {
    if (e.number() == plat::errCancelSelected) return false;
    throw;
  }
}

CurrentFolderKeeper::CurrentFolderKeeper() {
  std::error_code ec;
  folder_ = fs::current_path(ec);
}

void CurrentFolderKeeper::Restore() {
  std::error_code ec;
  // An empty path means the folder could not be read at construction, so nothing is restored; a
  // failed change is swallowed through ec.
  if (!folder_.empty() && fs::current_path(ec) != folder_) fs::current_path(folder_, ec);
}

}  // namespace bym
