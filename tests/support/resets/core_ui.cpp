// The start-up's state, as before the program's start: no start-up temporary file held open, no
// main window to make, and the mouse wheel hooked to no window.
#include "core/ui/startup.h"
#include "core/ui/wheelhook.h"
#include "tests/support/cleanstart.h"

namespace bym::test {
namespace {

void ResetStartup() {
  CloseStartupTempFile();
  SetMainWindowFactory({});
  UnhookMouseWheel();
}

const bool registered = RegisterReset(ResetStartup);

}  // namespace
}  // namespace bym::test
