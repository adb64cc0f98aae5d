/*
 * Implements GridOutput by passing each call unchanged to the free functions of exportgrid and
 * printgrid, so the report window reaches them through the interface.
 */
#include "reports/programgridoutput.h"

#include "platform/controls/flexgrid.h"
#include "reports/exportgrid.h"
#include "reports/printgrid.h"

namespace bym {

void ProgramGridOutput::ExportGridToExcel(plat::FlexGrid& grid, const std::string& title, bool progress) {
  bym::ExportGridToExcel(grid, title, progress);
}

void ProgramGridOutput::PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize,
                                  const std::string& title, bool progress, const std::string& printedBy,
                                  bool defaultPrinter) {
  bym::PrintGrid(grid, orientation, titleSize, textSize, title, progress, printedBy, defaultPrinter);
}

}  // namespace bym
