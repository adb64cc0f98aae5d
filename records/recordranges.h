#pragma once
// The physical ranges of a project's fields: what any warehouse can hold, far wider than the
// parameters editor's own limits. A record outside them (a damaged or hand-made file) would make
// the layout and the views count, step or draw without end, so the file is refused.
#include <string>

#include "records/projectrecord.h"

namespace bym {

namespace RecordRanges {
// No length of a warehouse reaches 10 km, and no area holds more than 1,000 cross aisles.
inline constexpr double MaxLength = 10000;
inline constexpr double MaxCrossAisles = 1000;
// Font sizes in points; 0 stands for the default size of the font.
inline constexpr double MaxFontSize = 1638;
// Colours are red, green and blue of a byte each, red in the lowest byte.
inline constexpr double MaxColour = 0xFFFFFF;
}  // namespace RecordRanges

// The first field of `record` outside its physical range, named and with its value and range
// ("AreaWidth is -3; it must be from 0 to 10000 m"); empty when every field is inside.
// Parameters not used by the program need only be finite numbers.
std::string RecordRangeProblem(const ProjectRecord& record);

}  // namespace bym
