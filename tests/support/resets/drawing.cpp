// The drawing surface's screen and current printer, the system's again.
#include "platform/drawing/printersurface.h"
#include "platform/drawing/screen.h"
#include "tests/support/cleanstart.h"

namespace bym::test {
namespace {

void ResetScreenAndPrinter() {
  plat::SetScreenOverride(std::nullopt);
  plat::SetPrinter(nullptr);
}

const bool registered = RegisterReset(ResetScreenAndPrinter);

}  // namespace
}  // namespace bym::test
