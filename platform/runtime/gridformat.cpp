/*
 * Splits a column format string at each "|" into one column per piece. Each piece loses an
 * optional leading alignment mark and keeps the rest as its caption.
 */
#include "platform/runtime/gridformat.h"

namespace plat {

std::vector<FlexColumnFormat> ParseFormatString(std::string_view format) {
  std::vector<FlexColumnFormat> columns;
  size_t start = 0;
  while (true) {
    const size_t bar = format.find('|', start);
    std::string_view piece = format.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    FlexColumnFormat column;
    if (!piece.empty()) {
      switch (piece.front()) {
        case '<': column.alignment = flexAlignLeftCenter; piece.remove_prefix(1); break;
        case '^': column.alignment = flexAlignCenterCenter; piece.remove_prefix(1); break;
        case '>': column.alignment = flexAlignRightCenter; piece.remove_prefix(1); break;
        default: break;
      }
    }
    column.caption = std::string(piece);
    columns.push_back(std::move(column));
    // Example: "<Name|>Qty|" gives three columns: left "Name", right "Qty", then a general column
    // with an empty caption. An empty string gives one empty column.
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return columns;
}

}  // namespace plat
