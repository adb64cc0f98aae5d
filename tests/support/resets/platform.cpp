// The platform's printers, the system's again.
#include "platform/printers.h"
#include "tests/support/cleanstart.h"

namespace bym::test {
namespace {

void ResetPrinters() { plat::SetPrinterSystem(nullptr); }

const bool registered = RegisterReset(ResetPrinters);

}  // namespace
}  // namespace bym::test
