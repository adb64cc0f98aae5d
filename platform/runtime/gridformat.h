#pragma once
// The format string of a grid's columns, which the flexible grid's data
// (platform/runtime/flexgriddata.h) lays its columns out by.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ColAlignment values.
enum FlexAlignment : int16_t {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,
};

// One column of a format string: its alignment and its caption.
struct FlexColumnFormat {
  int16_t alignment = flexAlignGeneral;
  std::string caption;  // as written, blanks included

  bool operator==(const FlexColumnFormat&) const = default;
};

// The columns of a format string: "|" separates them, and a leading "<", "^" or ">" aligns a
// column left, centred or right (no mark: general). The caption keeps its blanks; they widen
// the column.
std::vector<FlexColumnFormat> ParseFormatString(std::string_view format);

}  // namespace plat
