#pragma once
// The keys of the table cell editor, as pure functions: where a navigation key takes the current
// cell of an equipment grid, which typed characters a column takes, and the double-deep toggle.
// The grids have one header row (row 0) and no fixed column.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "equipment/equipmentcolumns.h"

namespace bym {

struct GridCell {
  int32_t row = 0;
  int32_t col = 0;

  bool operator==(const GridCell&) const = default;
};

// The cell a navigation key moves to from `current` in a grid of `rows` rows (the header
// included) and `cols` columns: Tab and Shift+Tab along the rows, the arrows, Enter like Down.
// nullopt for a key that is no navigation key. A move refused at an edge gives `current`.
std::optional<GridCell> NavigateCell(int keyCode, int shift, GridCell current, int32_t rows, int32_t cols);

// True when a typed character (its code, Backspace 8 included) may go into column `col` of the
// given kind: nothing into the row numbers, digits, a decimal point and the feet and inch marks
// into a length, digits and a decimal point into a number, anything into a text. A decimal point
// is "." or the system's decimal separator.
bool CellCharacterAccepted(int32_t col, int32_t kind, int keyAscii);

// The double-deep cell after a click: "YES" becomes "NO", anything else "YES".
std::string ToggledDoubleDeep(std::string_view text);

}  // namespace bym
