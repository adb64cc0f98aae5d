/*
 * Holds the fixed table of the 57 editor boxes and the helpers that map a box to its Params entry
 * and convert between a box's text and its value. Limits are stored in metres; imperial ones are
 * built from the inch constant, and bare numbers such as 3 or 1.5 are metres. FieldOf and
 * ParamOfBox raise a subscript error outside their ranges rather than reading past the table.
 * ReadBoxValue and BoxText are the pair that loading, limit checks and arrow steps all go through.
 */
#include "parameters/fields/parameterfields.h"

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"
#include "platform/runtime/runtimeerror.h"
#include "records/paramindex.h"

namespace bym {

namespace {

// Short names keep the table rows readable: L marks a length and N the single count box.
constexpr std::string_view L = kLengthTag;
constexpr std::string_view N = kCountTag;
// The limits given in inches and feet, in metres as the inch makes them.
constexpr double kIn = plat::kMetresPerInch;
// kFt is twelve inches, so k5000Ft is the 5000-foot ceiling of the area, offset, spacing and aisle
// boxes, in metres.
constexpr double kFt = kIn * 12;
constexpr double k5000Ft = kFt * 5000;

// Shared by the pallet-height box and all twenty level boxes.
constexpr const char* kLoadHeightTip = "Height of the pallet used";

// label, tag, minimum, maximum (metres, or a count), tab, tooltip, the label's tooltip
constexpr ParameterField kFields[kParameterBoxCount] = {
    {"Project Name", {}, 0, 0, 0, "Facility or project name "},
    {"User Name", {}, 0, 0, 0, "Your name"},
    {"Area width", L, 3, k5000Ft, 0, "Width of the area to be racked"},
    {"Area depth", L, 3, k5000Ft, 0, "Depth of the area to be racked"},
    {"Height (under steel)", L, 1, kFt * 60, 0, ""},
    {"Width to first column center line", L, 0, k5000Ft, 0,
     "Width from the left edge of the area to the center line of the first column"},
    {"Depth to first column center line", L, 0, k5000Ft, 0,
     "Depth from the top edge of the area to the center line of the first column"},
    {"Column spacing (width)", L, 1.5, k5000Ft, 0,
     "Center line to center line spacing of the columns across the width of the area"},
    {"Column spacing (depth) cl-cl", L, 1.5, k5000Ft, 0,
     "Center line to center line spacing of the columns across the depth of the area"},
    {"Column size (width)", L, kIn, kIn * 120, 0, "Column size relative to the width dimension"},
    {"Column size (depth)", L, kIn, kIn * 120, 0, "Column size relative to the depth dimension"},
    {"Load beam length (1)", L, kIn * 12, kIn * 240, 2, "Length of the load beam"},
    {"Load beam length (2)", L, 0, kIn * 240, 2, "Length of the load beam"},
    {"Load beam length (3)", L, 0, kIn * 240, 2, "Length of the load beam"},
    {"First beam height (top)", L, 0, kFt * 100, 2,
     "If the first pallet is not on the floor, enter the height to the top of the first load beam"},
    {"Load beam height", L, kIn / 4, kIn * 12, 2, "Height of the load beam"},
    {"End frame width", L, kIn / 4, kIn * 12, 2, "Width of the end frame section"},
    {"End frame depth", L, kIn * 12, kIn * 72, 2, "Depth of the end frame section"},
    {"End frame height", L, 1, kIn * 1200, 2, "Height to the top of the end frame"},
    {"End frame flue", L, 0, kIn * 72, 2, "Rack to rack spacing between end frames"},
    {"Load width ", L, kIn * 12, kIn * 120, 3, "Load width or pallet width whichever is greater"},
    {"Load depth (stringer)", L, kIn * 12, kIn * 120, 3, "Load depth or pallet depth whichever is greater"},
    {"Default load height", L, kIn * 12, kIn * 120, 3, "Load height including the pallet"},
    {"Lift off space required", L, 0, kIn * 60, 3, "Spaceing required to lift the pallet off the beams"},
    {"Load front overhang", L, 0, kIn * 24, 3, "Dimension that the load overhangs the from to the load beam"},
    {"First cross-aisle width", L, 0, k5000Ft, 1, "Width of the first aisle on the left of area"},
    {"Last cross-aisle width", L, 0, k5000Ft, 1, "Width of the last aisle on the right of area"},
    {"No. of intermediate cross-aisles", N, 0, 999, 1, "Number of cross aisles across the area width"},
    {"Intermediate cross-aisle width", L, 0, k5000Ft, 1, "Width of all intermediate aisles"},
    {"Racking aisle width (rack to rack)", L, 0, k5000Ft, 1, "default forklift ailse width (rack to rack)"},
    {"Double Deep Racking Flue", L, 0, kIn * 24, 2, "Rack to rack spacing between double deep rows of rack"},
    {"Pallet height", L, 0, kIn * 12, 3, kLoadHeightTip},
    {"Width Grid Size ", L, kIn, kIn * 144, 4, "Grid size for the width "},
    {"Depth Grid Size ", L, kIn, kIn * 144, 4, "Grid size for the depth"},
    {"Height Grid Size ", L, kIn, kIn * 144, 4, "", "Grid size for the height"},
    {"Beam Incriments", L, kIn, kIn * 24, 2, "Height incriments for ataching load beams to the end frames"},
    {"Load beam depth", L, kIn / 4, kIn * 12, 2, "Depth of the load beam"},
    // The twenty level boxes: the limits of the default load height (box 22).
    {"1", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"2", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"3", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"4", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"5", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"6", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"7", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"8", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"9", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"10", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"11", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"12", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"13", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"14", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"15", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"16", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"17", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"18", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"19", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
    {"20", L, kIn * 12, kIn * 120, 3, kLoadHeightTip},
};

}  // namespace

// The span covers the whole array, so its size is always kParameterBoxCount.
std::span<const ParameterField> ParameterFields() { return kFields; }

const ParameterField& FieldOf(int box) {
  // Boxes 0 and 1 are valid here even though they have no tag or limits; only indexes outside 0 to
  // 56 raise.
  if (box < 0 || box >= kParameterBoxCount) plat::Raise(plat::errSubscriptOutOfRange);
  return kFields[box];
}

int ParamOfBox(int box, int r) {
  using namespace ParamIndex;
  // Boxes 25 to 28 follow orientation r; for example, with r = 1 they map to Params 61 to 64.
  // Every other number box edits its own index.
  switch (box) {
    case 25: return FirstCrossAisle(r);
    case 26: return LastCrossAisle(r);
    case 27: return CrossAisleCount(r);
    case 28: return CrossAisleWidth(r);
    default:
      // Boxes 0, 1 and anything past 56 raise here. Boxes 25 to 28 never reach this check.
      if (box < kFirstNumberBox || box > kLastBox) plat::Raise(plat::errSubscriptOutOfRange);
      return box;
  }
}

// Both tags go through ParseDimension, which uses the tag to read the text either as a length or
// as a plain number.
double ReadBoxValue(std::string_view tag, std::string_view text) { return ParseDimension(tag, text); }

std::string BoxText(std::string_view tag, double value) {
  // Both FormatDimension flags are false, as in TakeEquipment, so boxes filled by the load and by
  // a Select button have the same form.
  if (tag == kLengthTag) return FormatDimension(value, false, false);
  // Anything that is not a length is shown as a whole number through the "0" pattern; for example,
  // 2.5 becomes "3" and -2.5 becomes "-3".
  return plat::Format(value, "0");
}

std::string StepBoxText(std::string_view tag, std::string_view text, bool up) {
  // The text is read back first, so a step starts from the value the box currently shows.
  const double value = ReadBoxValue(tag, text);
  if (tag == kLengthTag) {
    // ActiveMetric is read at call time, so the step follows the current unit system. For example,
    // 2.500 m becomes 2.501 m, and 10 ft becomes 10 ft 1 in. A step below a minimum or below zero
    // is left for CheckLimits to catch.
    const double step = ActiveMetric ? 0.001 : plat::kMetresPerInch;
    return BoxText(tag, up ? value + step : value - step);
  }
  // A count steps by exactly 1, for example from 3 to 4.
  return BoxText(tag, up ? value + 1 : value - 1);
}

}  // namespace bym
