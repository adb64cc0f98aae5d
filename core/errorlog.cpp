#include "core/errorlog.h"

#include <cstdlib>

namespace bym {

void LogErrorAndExit(const plat::RuntimeError&) {
  // The log entry and the mail offer come with the error log itself; until then Abort just ends
  // the program.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace bym
