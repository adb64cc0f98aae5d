#pragma once
// The six rules that keep a project's parameters physically consistent with each other, checked
// on the values of the editor's boxes (lengths in metres in either unit system) as the
// write-back will store them. A rule fails only when its left side is strictly greater than its
// right side.
#include <array>
#include <optional>
#include <string>

#include "parameters/fields/parameterfields.h"

namespace bym {

// The texts of txtData(0..56).
using BoxTexts = std::array<std::string, kParameterBoxCount>;
// The values of txtData(2..56) in single precision, as the boxes read; boxes 0 and 1 hold 0.
using BoxValues = std::array<float, kParameterBoxCount>;

// What the texts of boxes 2 to 56 read (ReadBoxValue).
BoxValues ReadBoxValues(const BoxTexts& texts);

// Rule 3: the load height, the lift-off and the beam height together must come to a whole
// number of beam increments, so the beams can be hung on the frames' holes.
struct BeamIncrementCheck {
  bool passes = true;
  // When it fails: the lift-off that raises the total to the next multiple above it, in metres.
  double proposedLiftOff = 0;
};

// The test counts whole inches, as it always has. A total that is an exact multiple of the
// increment in the unit the boxes show (millimetres in metric, tenths of an inch in feet and
// inches) passes as well, and the proposal is worked out in that same unit: so a metric
// increment such as 75 mm is tested as 75 mm rather than as 3 inches, and the lift-off
// proposed, once entered, passes.
BeamIncrementCheck CheckBeamIncrement(float loadHeight, float liftOff, float beamHeight, float increment,
                                      bool metric);

struct BrokenRule {
  int rule = 0;  // 1 to 6
  std::string message;
};

// The first rule the boxes break, in the order 1 to 6, with its message; none when all pass.
// Rule 3's message ends with a carriage return and the lift-off to enter, in the active unit
// system.
std::optional<BrokenRule> FirstBrokenRule(const BoxValues& values);
// The same on what the texts read.
std::optional<BrokenRule> FirstBrokenRule(const BoxTexts& texts);

// The rules as the write-back applies them: the first broken rule is shown in a box titled
// "VALIDATION ERROR". True when one was broken.
bool CheckCrossFieldRules(const BoxValues& values);

}  // namespace bym
