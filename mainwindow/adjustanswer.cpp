/*
 * Turns what the user picked or typed in an adjustment prompt into an answer. RackRowAnswer reads
 * a clicked row's tag as a number. ReadWidthAnswer checks a typed depth's text, reads it in metres
 * and tests it against the aisle or frame flue limits from InitializeLimits.
 */
#include "mainwindow/adjustanswer.h"

#include "core/drawing/dimensions.h"
#include "parameters/fields/limitstable.h"
#include "parameters/fields/parameterfields.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "records/paramindex.h"

namespace bym {

float RackRowAnswer(int clickedIndex, std::string_view clickedTag) {
  // Row 0 answers -1; any other row answers its tag's value.
  if (clickedIndex == 0) return -1;
  return plat::CSng(plat::Val(clickedTag));
}

namespace {

// A limit as the refusal names it; a limit of 0 is written as a number in either unit system.
std::string LimitText(double metres) { return metres == 0 ? "0" : FormatDimension(metres, false, false); }

}  // namespace

WidthAnswer ReadWidthAnswer(std::string_view typed, std::string_view kind) {
  WidthAnswer answer;
  // Blank input returns an answer with neither a refusal nor a measurement.
  if (plat::Trim(typed).empty()) return answer;
  if (!IsDimensionText(kLengthTag, typed)) {
    answer.refusal = "Please enter the new depth " + HowToTypeALength() + ".";
    return answer;
  }
  const double metres = ReadLimitedValue(kLengthTag, typed);
  // A value equal to kAdjustNoWidth also returns that empty answer.
  if (metres == kAdjustNoWidth) return answer;
  // Any kind other than "AISLE" is checked against the frame flue limits.
  const ParamLimit limit = InitializeLimits().at(kind == "AISLE" ? ParamIndex::AisleWidth : ParamIndex::FrameFlue);
  // Only one of refusal and measurement is set, and the measurement only for a depth within both
  // limits.
  if (BelowMinimum(limit, metres)) {
    answer.refusal = "The depth cannot be less than " + LimitText(limit.MinValue) + ".";
  } else if (AboveMaximum(limit, metres)) {
    answer.refusal = "The depth cannot be more than " + LimitText(limit.MaxValue) + ".";
  } else {
    answer.measurement = static_cast<float>(metres);
  }
  return answer;
}

}  // namespace bym
