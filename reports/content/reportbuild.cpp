/*
 * Gathers what a report build reads, lays out the grid's columns and runs the build. BuildReport
 * clears and formats the grid through InitializeGrid, then hands it to one of three fills chosen
 * by FormType, with ActiveMetric saved first and put back on return. CurrentReportSources points
 * the sources at the program's global records and segments, and GridText reads a finished grid
 * back as text.
 */
#include "reports/content/reportbuild.h"

#include "core/errorhandler.h"
#include "core/modulestate.h"

namespace bym {

namespace {

// Padding for the format captions, whose length sets a column's width.
std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

// ActiveMetric as it was before the build, whatever the build did to it.
class KeepActiveMetric {
public:
  // Captures ActiveMetric on construction and writes it back in the destructor, so FillStatistics
  // switching it per project leaves no trace; copying is deleted so the one saved value is
  // restored once.
  KeepActiveMetric() : saved_(ActiveMetric) {}
  ~KeepActiveMetric() { ActiveMetric = saved_; }
  KeepActiveMetric(const KeepActiveMetric&) = delete;
  KeepActiveMetric& operator=(const KeepActiveMetric&) = delete;

private:
  bool saved_;
};

}  // namespace

ActiveProjectInfo ActiveProjectOf(const ProjectWindowState& window) {
  return ActiveProjectInfo{window.MDINumber, window.FileName, window.RowDeleted};
}

ReportSources CurrentReportSources(const std::string& formType, int32_t maxRows,
                                   std::optional<ActiveProjectInfo> activeProject) {
  ReportSources sources;
  sources.FormType = formType;
  sources.MaxRows = maxRows;
  sources.Records = &ProjectRecords;
  sources.Segments = &AreaSegments;
  sources.ActiveProject = std::move(activeProject);
  sources.FindEquipment = EquipmentDescription;
  return sources;
}

std::string ReportFormatString(const std::string& formType, int32_t slotCount) {
  if (formType == "COORD") {
    return ">COORD NO.|<AREA TYPE" + Blanks(12) + "|>STARTING AT" + Blanks(2) + "|>DIMENSION" + Blanks(4) +
           "|>ENDING AT" + Blanks(4);
  }
  if (formType == "BOM") {
    return "<ITEM DESCRIPTION" + Blanks(20) + "|>DEPTH" + Blanks(5) + "|>WIDTH" + Blanks(5) + "|>HEIGHT" + Blanks(4) +
           "|>QUANTITY" + Blanks(2);
  }
  std::string format = "<PROJECT VALUE" + Blanks(30);
  for (int32_t k = 1; k <= slotCount; ++k) format += "|>PROJECT " + std::to_string(k) + Blanks(20);
  return format;
}

void InitializeGrid(plat::FlexGridData& grid, const ReportSources& sources) {
  // Slot 0 of the records is not a project, so 4 records give 3 project columns and no records
  // give none.
  const int32_t slotCount = sources.Records ? static_cast<int32_t>(sources.Records->size()) - 1 : 0;
  grid.SetRows(1);
  grid.Clear();
  grid.SetFormatString(ReportFormatString(sources.FormType, slotCount));
}

std::optional<std::string> BuildReport(plat::FlexGridData& grid, const ReportSources& sources) {
  // Each phase on its own: one that fails leaves what it did not fill empty.
  IgnoreErrors([&] { InitializeGrid(grid, sources); });
  // Declared after the grid is laid out and alive until the return, so the fill's change of
  // ActiveMetric is undone even when the fill fails.
  KeepActiveMetric units;
  // A failed fill yields an empty outer optional, which value_or flattens to nullopt, so the
  // window keeps its own caption.
  return IgnoreErrors([&]() -> std::optional<std::string> {
           if (sources.FormType == "BOM") return FillBillOfMaterials(grid, sources);
           if (sources.FormType == "COORD") return FillCoordinates(grid, sources);
           FillStatistics(grid, sources);
           return std::nullopt;
         })
      .value_or(std::nullopt);
}

std::string GridText(const plat::FlexGridData& grid) {
  std::string out;
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      if (c > 0) out += '\t';
      out += grid.TextMatrix(r, c);
    }
    out += '\n';
  }
  return out;
}

}  // namespace bym
