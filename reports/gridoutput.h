#pragma once
// Where the report window sends its grid on F11 (to a spreadsheet program) and F12 (to a
// printer or a PDF file). The window is handed one (frmStats::Output): the program's own
// (ProgramGridOutput, by ShowReportWindow) or a test's.
#include <cstdint>
#include <string>

namespace plat {
class FlexGrid;
}

namespace bym {

class GridOutput {
public:
  virtual ~GridOutput() = default;
  // Exports the grid to a new worksheet named `title` (empty: the program's default name).
  virtual void ExportGridToExcel(plat::FlexGrid& grid, const std::string& title, bool progress) = 0;
  // Prints the grid as a paginated table; `orientation` 1 portrait, 2 landscape; sizes in points.
  virtual void PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize,
                         const std::string& title, bool progress, const std::string& printedBy,
                         bool defaultPrinter) = 0;
};

}  // namespace bym
