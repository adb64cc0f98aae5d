#pragma once
// The report window's rules that need no widget: its placement in the settings and how a column
// is sorted.
#include <cstdint>
#include <string_view>

namespace bym {

// Where the window opens: maximised, or at a place and size in twips.
struct StatsPlacement {
  bool maximised = true;
  double left = 0, top = 0, width = 0, height = 0;
};

// "StatsLeft", "StatsTop", "StatsWidth", "StatsHeight" of the section "Settings". A left edge of
// 0, missing or not a number opens the window maximised; another value that is missing or not
// a number takes its default (1000, 6500, 6500 twips).
StatsPlacement ReadStatsPlacement();
// Stores the window's bounds in twips as whole numbers.
void SaveStatsPlacement(double left, double top, double width, double height);

// The grid's sort setting for a column: right-aligned columns (alignment 7) sort as numbers,
// every other as case-sensitive text; ascending while the column's data word is 0, descending
// otherwise.
int16_t SortSetting(int16_t alignment, int32_t colData);

// What a report cell shows, as a number to sort by: a count ("1,968"), a length in metres
// ("3.500") or in feet and inches ("11' 10"", read as metres), an area with or without its share
// (the area's number). An empty cell is 0, as the reports show zero counts and zero lengths in
// feet and inches; a text without a number in front is 0 too.
double CellSortValue(std::string_view text);

}  // namespace bym
