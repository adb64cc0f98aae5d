#pragma once
// The three reports of the report window as builds of a grid: the statistics of every project
// opened in this run side by side, the co-ordinates of the active project's segments across the
// depth, and its bill of materials. A build empties the grid, lays out its columns for the
// report and fills it; nothing of an earlier build survives. A build shows no message: a cell
// whose text cannot be built stays empty and the build goes on. The grid is the flexible grid's
// data: the report window's grid, or a FlexGridData alone (bym-dump, the tests).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/flexgriddata.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"
#include "project/statusbar.h"

namespace bym {

// The active project window as the co-ordinates and the bill of materials see it.
struct ActiveProjectInfo {
  int32_t MDINumber = 0;
  std::string FileName;
  // The window's deleted marks by rack row number (a row deleted carries no row spacers).
  std::vector<bool> RowDeleted = {};
};
// Those members of a project window's state.
ActiveProjectInfo ActiveProjectOf(const ProjectWindowState& window);

// Everything a build reads.
struct ReportSources {
  // "COORD", "BOM", or anything else for the statistics.
  std::string FormType;
  // The number of segments the caller posted (co-ordinates and bill of materials).
  int32_t MaxRows = 0;
  const std::vector<ProjectRecord>* Records = nullptr;   // ProjectRecords
  const std::vector<LayoutSegment>* Segments = nullptr;  // AreaSegments
  std::optional<ActiveProjectInfo> ActiveProject;
  // The equipment type's name for the statistics.
  EquipmentDescriptionLookup FindEquipment;
};

// The program's own: ProjectRecords, AreaSegments and the equipment table file, with the active
// project window that the caller names (the report window: its main window's active child).
ReportSources CurrentReportSources(const std::string& formType, int32_t maxRows,
                                   std::optional<ActiveProjectInfo> activeProject);

// The window captions of the reports.
inline constexpr const char* kStatisticsCaption = "Baymora Statistics";
inline constexpr const char* kCoordinatesCaption = "Baymora Racking Co-ordinates";
inline constexpr const char* kBillOfMaterialsCaption = "Baymora Bill Of Material ";

// The grid's format string of a report; the statistics have one column per slot 1 to `slotCount`.
std::string ReportFormatString(const std::string& formType, int32_t slotCount);

// Leaves the header row alone, emptied, and sets the columns for the report.
void InitializeGrid(plat::FlexGridData& grid, const ReportSources& sources);

// Empties and fills the grid with the report of `sources.FormType`; ActiveMetric is the same
// afterwards. Returns the caption the window takes, or nullopt to keep its own (the statistics).
std::optional<std::string> BuildReport(plat::FlexGridData& grid, const ReportSources& sources);

// The fills, on a grid that InitializeGrid has laid out.
void FillStatistics(plat::FlexGridData& grid, const ReportSources& sources);
std::string FillCoordinates(plat::FlexGridData& grid, const ReportSources& sources);
std::string FillBillOfMaterials(plat::FlexGridData& grid, const ReportSources& sources);

// The grid's cells as bym-dump prints a report: one line a row, the header row first, the cells
// separated by tabs, each line ended by a line feed.
std::string GridText(const plat::FlexGridData& grid);

}  // namespace bym
