#include "core/programend.h"

#include <utility>

#include "platform/runtime/ignoreerrors.h"

namespace bym {
namespace {

OrderlyEnd orderlyEnd;
bool ending = false;
bool passingErrorsOver = false;

}  // namespace

void SetOrderlyEnd(OrderlyEnd end) { orderlyEnd = std::move(end); }

bool RunProgramEnd(const OrderlyEnd& end) {
  if (ending) return false;
  ending = true;
  const bool ends = plat::IgnoreErrors([&] { return end(); }).value_or(false);
  ending = false;
  passingErrorsOver = false;
  return ends;
}

bool RunProgramEnd() {
  // A copy: the main window may register another (none) while its end runs.
  const OrderlyEnd end = orderlyEnd;
  return !end || RunProgramEnd(end);
}

bool ProgramEnding() { return ending; }

void PassLaterErrorsOver() { passingErrorsOver = ending; }

bool PassingErrorsOver() { return passingErrorsOver; }

}  // namespace bym
