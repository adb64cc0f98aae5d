#pragma once
// What the controls of the project parameters editor hold, apart from the controls themselves:
// the window copies its controls into a ParameterForm before the load, the write-back and the
// equipment choice work on it, and shows it again afterwards. So all of that can be tested
// without a window.
#include <array>
#include <cstdint>
#include <string>

#include "parameters/fields/crossfieldrules.h"

namespace bym {

// The selected button of an option group that has none selected.
inline constexpr int kNoneSelected = -1;

// The "Select" buttons cmdChoose(0..4).
enum ChooseButton : int { kChooseVehicle = 0, kChooseBeam1 = 1, kChooseBeam2 = 2, kChooseBeam3 = 3, kChooseFrame = 4 };

struct ParameterForm {
  BoxTexts Text;  // txtData(0..56)
  // The selected button of each option group: optMetric (0 feet and inches, 1 metric),
  // optFirstSegment (0 aisle, 1 rack), optDoubleDeep (0 single, 1 double), optColumns (0 to 2),
  // optGuidance (0 to 2). The preselected buttons of the window's design.
  int Metric = 0;
  int FirstSegment = 1;
  int DoubleDeep = 0;
  int Columns = kNoneSelected;
  int Guidance = 0;
  // The stored identifier of each "Select" button, as text (" 12"); empty reads as 0.
  std::array<std::string, 5> ChooseId;
  std::string EquipmentName;  // lblEquipment
  // The back colours of cmdChangeColour(0..3): racking, pallet, load, column (&HBBGGRR).
  std::array<int32_t, 4> Colour{};
  // lblFontName(0..1) and lblFontSize(0..1): the dimension and the title block font.
  std::array<std::string, 2> FontName;
  std::array<std::string, 2> FontSize;

  bool operator==(const ParameterForm&) const = default;
};

}  // namespace bym
