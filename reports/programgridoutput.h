#pragma once
// The program's grid output: F11 of the report window exports its grid to a spreadsheet
// (reports/exportgrid.h), F12 prints it (reports/printgrid.h). ShowReportWindow hands it to the
// report window.
#include "reports/gridoutput.h"

namespace bym {

class ProgramGridOutput : public GridOutput {
public:
  void ExportGridToExcel(plat::FlexGrid& grid, const std::string& title, bool progress) override;
  void PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize,
                 const std::string& title, bool progress, const std::string& printedBy, bool defaultPrinter) override;
};

}  // namespace bym
