#pragma once
// The edit boxes of the project parameters editor, as data: one row per box txtData(0..56) with
// the label beside it (also the title of the box's limit messages), the kind of text it holds,
// its limits, the tab it sits on, its tooltip and its label's. Box i edits Params(i), except
// boxes 0 and 1 (the project and user names) and boxes 25 to 28, which edit the cross-aisle set
// of the area's current orientation (ParamOfBox).
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace bym {

// The editor's window name, which starts the location of its errors and its settings keys.
inline constexpr const char* kParametersWindowName = "frmProjectParameters";

inline constexpr int kParameterBoxCount = 57;
// Boxes 0 and 1 hold free text; every box from here on holds a number and has limits.
inline constexpr int kFirstNumberBox = 2;
inline constexpr int kLastBox = kParameterBoxCount - 1;
// The default load height, and the twenty level boxes that take its limits and its copies.
inline constexpr int kDefaultLoadHeightBox = 22;
inline constexpr int kFirstLevelBox = 37;
inline constexpr int kLastLevelBox = 56;
// The one count among the boxes: the number of intermediate cross aisles.
inline constexpr int kCrossAisleCountBox = 27;

// How a box's text is read and written: a length ("DIM", metres shown in the project's unit
// system), a count ("NUM", a whole number), or free text (no tag).
inline constexpr std::string_view kLengthTag = "DIM";
inline constexpr std::string_view kCountTag = "NUM";

struct ParameterField {
  const char* label = "";    // caption of lblData(i), title of the limit messages
  std::string_view tag;      // kLengthTag, kCountTag or empty
  // The limits: metres for a length, a number for the count; the free-text boxes have none.
  double minimum = 0;
  double maximum = 0;
  int tab = 0;               // the tab of SSTab1 the box sits on
  const char* tooltip = "";
  const char* labelTooltip = "";  // of lblData(i): the height grid's tip is its label's, not its box's
};

// The 57 rows, indexed by box.
std::span<const ParameterField> ParameterFields();
const ParameterField& FieldOf(int box);

// The Params index that box `box` (2 to 56) reads and writes for orientation `r` (the whole
// number of Params(AreaRotated)): the box's own index, or for boxes 25 to 28 the cross-aisle
// set of that orientation (61 to 64 when r is 1).
int ParamOfBox(int box, int r);

// The value of a box's text: a length in metres for "DIM" (in the active unit system), the
// leading number for anything else; text without a number reads 0.
double ReadBoxValue(std::string_view tag, std::string_view text);
// The canonical text of a value: the length at fine precision for "DIM", the whole number
// (halves away from zero) for "NUM".
std::string BoxText(std::string_view tag, double value);

// The Up (`up`) or Down arrow in a box: a length steps by one millimetre in metric and one inch
// in feet and inches, a count by 1. The step is not checked against the limits.
std::string StepBoxText(std::string_view tag, std::string_view text, bool up);

}  // namespace bym
