#pragma once
// What the report tests share: projects computed by the layout engine and put into their slots,
// the segments posted for the co-ordinates and the bill, and the reports built into the grid's
// data alone as the report window builds them into its grid.
#include <optional>
#include <string>
#include <vector>

#include "core/modulestate.h"
#include "platform/runtime/flexgriddata.h"
#include "reports/content/reportbuild.h"
#include "tests/project/layouttesting.h"

namespace bym::test {

// `p` computed (building columns as p.columns says) in the unit system `metric`.
inline Project Computed(Project p, bool metric) {
  p.record.Metric = metric ? -1 : 0;
  p.Compute();
  return p;
}

// The sources of a build over the given slots (slot 0 added in front), with the project in
// `activeSlot` as the active project window whose segments were posted.
struct ReportRun {
  std::vector<ProjectRecord> records{ProjectRecord{}};
  std::vector<LayoutSegment> segments;
  ReportSources sources;
  std::optional<std::string> caption;
  plat::FlexGridData grid;

  int32_t Add(const Project& p) {
    records.push_back(p.record);
    return static_cast<int32_t>(records.size()) - 1;
  }
  // Posts the segments of `p` (in slot `slot`) as the report commands do, and builds the report.
  const plat::FlexGridData& Build(const std::string& formType, const Project* active = nullptr, int32_t slot = 0,
                        const std::string& fileName = {}) {
    sources = ReportSources{};
    sources.FormType = formType;
    sources.Records = &records;
    sources.Segments = &segments;
    if (active) {
      segments = active->window.SegmentTable;
      sources.MaxRows = active->window.SegmentCount;
      sources.ActiveProject = ActiveProjectInfo{slot, fileName, active->window.RowDeleted};
      ActiveMetric = active->record.Metric != 0;
    }
    caption = BuildReport(grid, sources);
    return grid;
  }
};

// The cells of row `row`.
inline std::vector<std::string> RowCells(const plat::FlexGridData& grid, int32_t row) {
  std::vector<std::string> cells;
  for (int32_t c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
  return cells;
}

// Column `col` of rows 1 to the last, one cell each.
inline std::vector<std::string> Column(const plat::FlexGridData& grid, int32_t col) {
  std::vector<std::string> cells;
  for (int32_t r = 1; r < grid.Rows(); ++r) cells.push_back(grid.TextMatrix(r, col));
  return cells;
}

// Rows 1 to the last, each as its cells joined by " | ".
inline std::vector<std::string> DataRows(const plat::FlexGridData& grid) {
  std::vector<std::string> rows;
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    std::string line;
    for (int32_t c = 0; c < grid.Cols(); ++c) line += (c ? " | " : "") + grid.TextMatrix(r, c);
    rows.push_back(line);
  }
  return rows;
}

}  // namespace bym::test
