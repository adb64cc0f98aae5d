#pragma once
// Spreadsheet export: a report grid handed to a spreadsheet program as a new, unsaved sheet, so
// that the user can go on working with the figures there. Excel's automation does not exist on
// this system, so the export goes to LibreOffice Calc (platform/runtime/spreadsheet.h), exactly
// as it does on a machine without Excel. Every cell, numbers included, arrives as text.
//
//   ExportGridToExcel(grid, "", false);    // asks "entire grid or selection" when it matters
#include <cstdint>
#include <string>

namespace plat {
class FlexGridData;
class CalcDocument;
}  // namespace plat

namespace bym {

// The selected rows (or, after Yes, all of them) to a new worksheet named `title` (its first 30
// characters; empty keeps the program's own name). `progress` shows the progress box.
void ExportGridToExcel(plat::FlexGridData& grid, const std::string& title, bool progress);
// The same in Calc for the data rows `first` to `last`; the header row always comes first.
void ExportGridToOpenOffice(plat::FlexGridData& grid, const std::string& title, bool progress, int32_t& first,
                            int32_t& last);

// The sheet the Calc export fills for every data row of the grid, written to `path` as the flat
// spreadsheet file Calc opens. Errors are raised to the caller.
void WriteGridSpreadsheet(plat::FlexGridData& grid, const std::string& title, const std::string& path);

// "Loading Row  11 of 40": the progress line of row `row` of `count`.
std::string RowCounterText(int32_t row, int32_t count);
// The sheet's name: the title's first 30 characters.
std::string SheetNameOf(const std::string& title);

}  // namespace bym
