#pragma once
// What the tests of the flexible grid's data and of the grid on the screen share.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/flexgriddata.h"

namespace plat::test {

// A grid of one header row, without fixed columns, and the given data rows.
inline void Fill(FlexGridData& grid, std::string_view format, const std::vector<std::string>& rows) {
  grid.SetRows(1);
  grid.SetFixedCols(0);
  grid.SetFormatString(format);
  for (const auto& r : rows) grid.AddItem(r);
}

}  // namespace plat::test
