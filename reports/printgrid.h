#pragma once
// Grid printing: a report grid as a paginated table with a page header on every page, printed
// on the current printer, on a printer the user picks, or written as a PDF file.
//
//   PrintGrid(grid, 1, 10, 8, "Statistics", false, "", false);   // asks for pages and target
//
// The grid's row 0 holds the column titles. With only the current row selected the user is
// asked how many pages to print (0 = all); with a selection, just the selected rows print.
// Every failure ends the printing with the "PrintGrid Error" box; a cancelled question, chooser
// or save dialog ends it quietly.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {
class FlexGrid;
}

namespace bym {

// `orientation` 1 portrait, 2 landscape (the current printer only); sizes in points.
void PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize,
               const std::string& title, bool progress, const std::string& printedBy, bool defaultPrinter);

// What PrintGrid writes on its PDF target, without its questions: every data row of the grid
// into `path`, pages `orientation` 1 portrait (810 x 1060 points) or 2 landscape, at most
// `pageLimit` pages (0: all). `view` shows the file in the PDF viewer afterwards. Errors are
// raised to the caller; the file is complete or left as it was.
void PrintGridToPdfFile(plat::FlexGrid& grid, const std::string& path, int16_t orientation, int16_t titleSize,
                        int16_t textSize, const std::string& title, const std::string& printedBy,
                        int16_t pageLimit = 0, bool view = false);

// ---- the rules, for the tests ----
// The page limit from the answer to "Enter the number of pages to print": the number the answer
// starts with, rounded half to even; below 0, above 32000 or no number at all: 0 (all pages).
int16_t PageLimitFromAnswer(std::string_view answer);
// The PDF file's name before ".pdf": the title with " ", ":", "\" and "/" as "_"; "Report"
// for an empty title.
std::string GridReportFileBase(std::string_view title);
// `folder`/`base`.pdf, or with "_2", "_3" ... before ".pdf" when that file exists.
std::string FreeGridReportPath(const std::string& folder, const std::string& base);
// A font size in the PDF: 1.2 times the printer's, rounded half to even.
int16_t PdfFontSize(int16_t points);
// The "PrintGrid Error" box's text.
std::string PrintGridErrorText(int number, const std::string& description, int16_t progressMarker);

}  // namespace bym
