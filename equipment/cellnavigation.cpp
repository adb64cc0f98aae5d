/*
 * Decides the cell editor's moves and typed characters without any grid. The caller passes the
 * key, the current cell and the grid's size, and gets back a cell or a yes or no.
 */
#include "equipment/cellnavigation.h"

#include "platform/keycodes.h"
#include "platform/runtime/numbers.h"

namespace bym {

std::optional<GridCell> NavigateCell(int keyCode, int shift, GridCell at, int32_t rows, int32_t cols) {
  // Row 1 is the first data row, row 0 being the header. Column 0 holds the row numbers, yet Tab
  // still stops there.
  const int32_t lastRow = rows - 1, lastCol = cols - 1;
  switch (keyCode) {
    case plat::vk::Tab:
      if (shift & plat::ShiftMask) {
        if (at.col > 0) return GridCell{at.row, at.col - 1};
        if (at.row > 1) return GridCell{at.row - 1, lastCol};
        // Shift+Tab at the first data cell stays at row 1, column 0.
        return GridCell{1, 0};
      }
      if (at.col < lastCol) return GridCell{at.row, at.col + 1};
      // Example in a grid of 5 rows and 3 columns: Tab from (2, 2) goes to (3, 0), and from the
      // last cell (4, 2) it wraps to (1, 0).
      return GridCell{at.row < lastRow ? at.row + 1 : 1, 0};
    case plat::vk::Right: return GridCell{at.row, at.col < lastCol ? at.col + 1 : at.col};
    case plat::vk::Left: return GridCell{at.row, at.col > 0 ? at.col - 1 : at.col};
    case plat::vk::Up: return GridCell{at.row > 1 ? at.row - 1 : at.row, at.col};
    case plat::vk::Down:
    case plat::vk::Return:
      if (at.row < lastRow) return GridCell{at.row + 1, at.col};
      // Down or Enter on the last row goes to row 1 of the next column. From the last column it
      // wraps to (1, 1), skipping the row-number column.
      return GridCell{1, at.col < lastCol ? at.col + 1 : 1};
    default: return std::nullopt;
  }
}

bool CellCharacterAccepted(int32_t col, int32_t kind, int keyAscii) {
  if (col == 0) return false;
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  // The point, and the decimal mark the grid shows its numbers with ("3,658" under German).
  const std::string separator = plat::DecimalSeparator();
  // The system separator counts only when it is one byte long, so a longer separator never matches
  // a typed character.
  const bool point = keyAscii == '.' || (separator.size() == 1 && keyAscii == static_cast<unsigned char>(separator[0]));
  switch (kind) {
    case kDimensionColumn: return digit || point || keyAscii == '"' || keyAscii == '\'';
    case kNumberColumn: return digit || point;
    default: return true;
  }
}

std::string ToggledDoubleDeep(std::string_view text) { return text == "YES" ? "NO" : "YES"; }

}  // namespace bym
