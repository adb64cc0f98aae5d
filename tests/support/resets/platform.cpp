// The platform's printers, the system's again, and no window answering requests to end (its
// signals handled as before).
#include "platform/closerequests.h"
#include "platform/printers.h"
#include "tests/support/cleanstart.h"

namespace bym::test {
namespace {

void ResetPlatform() {
  plat::SetPrinterSystem(nullptr);
  plat::StopWatchingCloseRequests();
}

const bool registered = RegisterReset(ResetPlatform);

}  // namespace
}  // namespace bym::test
