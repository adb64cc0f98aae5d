#include "records/rackruns.h"

#include "platform/runtime/numbers.h"

namespace bym {

int16_t RunCount(double crossAisleCount, double crossAisleWidth) {
  if (crossAisleCount >= 1 && crossAisleWidth > 0) return plat::CInt(crossAisleCount + 1);
  return 1;
}

}  // namespace bym
