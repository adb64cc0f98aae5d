#include "parameters/fields/crossfieldrules.h"

#include <cmath>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"
#include "records/paramindex.h"
#include "records/rackruns.h"

namespace bym {

namespace {

constexpr const char* kRuleMessages[] = {
    "",
    "The racking end frames are higher than the area height",
    "The racking aisle is wider than the area depth",
    "The load height plus load liftoff plus load beam height is not in even multiples of the end frame load beam "
    "incriments",
    "The area width is less than the summ of the cross aisles",
    "The area width is less than the sum of the cross aisles plus at least 1 rack bay in each run",
    "The area depth is less than 1 rack section plus 1 aisle",
};

}  // namespace

BeamIncrementCheck CheckBeamIncrement(float loadHeight, float liftOff, float beamHeight, float increment,
                                      bool metric) {
  const float total = loadHeight + liftOff + beamHeight;  // single precision, as the boxes read
  const double totalInches = plat::RoundHalfEven(total * plat::kInchesPerMetreRounded, 2);
  const double pitchInches = plat::RoundHalfEven(increment * plat::kInchesPerMetreRounded, 2);
  const double wholeTotal = plat::RoundHalfEven(totalInches);
  const double wholePitch = plat::RoundHalfEven(pitchInches);
  if (wholePitch != 0 && std::fmod(wholeTotal, wholePitch) == 0) return {};

  const double quantum = FineLengthStep(metric);
  const double totalSteps = plat::RoundHalfEven(total / quantum);
  const double pitchSteps = plat::RoundHalfEven(increment / quantum);
  if (pitchSteps <= 0) return {};  // no increment to keep to (the limits never allow one)
  if (std::fmod(totalSteps, pitchSteps) == 0) return {};
  const double nextMultiple = (plat::Fix(totalSteps / pitchSteps) + 1) * pitchSteps * quantum;
  return {false, nextMultiple - loadHeight - beamHeight};
}

BoxValues ReadBoxValues(const BoxTexts& texts) {
  BoxValues values{};
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    const auto at = static_cast<size_t>(box);
    values[at] = static_cast<float>(ReadBoxValue(FieldOf(box).tag, texts[at]));
  }
  return values;
}

std::optional<BrokenRule> FirstBrokenRule(const BoxTexts& texts) { return FirstBrokenRule(ReadBoxValues(texts)); }

std::optional<BrokenRule> FirstBrokenRule(const BoxValues& values) {
  using namespace ParamIndex;
  // The values are single precision, as the boxes read, and the sides are added up in single
  // precision, so sums that come out equal on paper compare equal (and pass).
  auto v = [&](int box) { return values.at(static_cast<size_t>(box)); };
  auto broken = [](int rule, std::string extra = {}) {
    return std::optional<BrokenRule>(BrokenRule{rule, kRuleMessages[rule] + extra});
  };
  if (v(FrameHeight) > v(AreaHeight)) return broken(1);
  if (v(AisleWidth) > v(AreaDepth)) return broken(2);
  const BeamIncrementCheck increments =
      CheckBeamIncrement(v(kDefaultLoadHeightBox), v(LiftOff), v(BeamHeight), v(BeamIncrement), ActiveMetric);
  if (!increments.passes) {
    return broken(3, "\rAdjust the liftoff to " + FormatDimension(increments.proposedLiftOff, false, false));
  }
  // Boxes 25 to 28 hold the cross aisles of the orientation on show, the one laid out.
  const CrossAisleSet aisles{v(25), v(26), v(kCrossAisleCountBox), v(28)};
  if (CrossAislesWidth(aisles) > v(AreaWidth)) return broken(4);
  // Rule 5 is the check a project is held to when it opens or turns: the racks the layout would
  // draw end before the last cross aisle begins.
  const RowWidthFigures figures{v(AreaWidth), aisles, v(FrameWidth),
                                {0, v(BeamLength(1)), v(BeamLength(2)), v(BeamLength(3))}};
  if (!RowFitOf(figures).fits) return broken(5);
  const float depth = v(FrameFlue) / 2 + v(FrameDepth) + v(AisleWidth);
  if (depth > v(AreaDepth)) return broken(6);
  return std::nullopt;
}

bool CheckCrossFieldRules(const BoxValues& values) {
  const std::optional<BrokenRule> broken = FirstBrokenRule(values);
  if (!broken) return false;
  plat::MsgBox(broken->message, plat::vbOKOnly, "VALIDATION ERROR");
  return true;
}

}  // namespace bym
