// The bill of materials of the active project: end frames, load beams by beam length, the fittings
// the layout engine counted, row spacers by flue width counted here from the segments as the
// engine counts them, and the material of the guidance system.
#include <array>

#include "core/errorhandler.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"
#include "project/layoutengine.h"
#include "reports/content/reportbuild.h"
#include "reports/content/reportcells.h"

namespace bym {

namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using namespace reportcells;
using plat::kMetresPerInch;

// Row spacers are sized in whole inches; flues of 1 to 23 inches take them.
constexpr int kWidestSpacer = 23;

// The guidance rail is angle iron 6 inches deep, half an inch wide and 5 inches high.
constexpr double kAngleIronDepth = 6 * kMetresPerInch;
constexpr double kAngleIronWidth = 0.5 * kMetresPerInch;
constexpr double kAngleIronHeight = 5 * kMetresPerInch;

using Cell = std::function<std::string()>;
struct Fields {
  Cell depth = {}, width = {}, height = {}, quantity = {};
};

void AddBillRow(plat::FlexGridData& grid, const std::string& description, const Fields& fields) {
  std::string row = description;
  for (const Cell* field : {&fields.depth, &fields.width, &fields.height, &fields.quantity})
    row += '\t' + (*field ? IgnoreErrors(*field).value_or("") : std::string());
  IgnoreErrors([&] { grid.AddItem(row); });
}

// Spacer counts by flue width in whole inches, 1 to 23 (element 0 unused); a double-deep back
// row takes half a flue's, so a count can end in a half, as the layout engine's total can.
using SpacerTable = std::array<double, kWidestSpacer + 1>;

// Each rack row that is not deleted ties the flue behind it (the segment before it) with the
// spacers the layout engine counts for its position in the pattern, so that the rows of the bill
// add up to the engine's total for the flues listed (half flues, and flues of no listed width,
// are not).
void CountSpacers(const ReportSources& sources, const ProjectRecord& project, SpacerTable& flues,
                  SpacerTable& doubleDeepFlues) {
  if (!sources.Segments || !sources.ActiveProject) return;
  const auto& segments = *sources.Segments;
  const std::vector<bool>& deleted = sources.ActiveProject->RowDeleted;
  int16_t spacersPerFlue = 0;
  int32_t framesPerRow = 0;
  if (!IgnoreErrors([&] {
        spacersPerFlue = SpacersPerFlue(project.Params[FrameHeight]);
        framesPerRow = plat::CLng(project.Results[FramesPerRow]);
      }))
    return;
  for (int32_t r = 2; r <= sources.MaxRows && static_cast<size_t>(r) < segments.size(); ++r) {
    const LayoutSegment& row = segments[static_cast<size_t>(r)];
    if (row.Kind != 'R') continue;
    if (row.Index >= 0 && static_cast<size_t>(row.Index) < deleted.size() && deleted[static_cast<size_t>(row.Index)])
      continue;
    const LayoutSegment& flue = segments[static_cast<size_t>(r - 1)];
    SpacerTable* table = flue.Kind == 'F' ? &flues : flue.Kind == 'D' ? &doubleDeepFlues : nullptr;
    if (!table) continue;
    IgnoreErrors([&] {
      const double spacers = RowSpacers(row.RowKind, spacersPerFlue, framesPerRow);
      if (spacers == 0) return;
      const float width = flue.End - flue.Start;
      const double w = plat::RoundHalfEven(static_cast<double>(width) * plat::kInchesPerMetreRounded);
      if (w < 1 || w > kWidestSpacer) return;
      (*table)[static_cast<size_t>(w)] += spacers;
    });
  }
}

}  // namespace

std::string FillBillOfMaterials(plat::FlexGridData& grid, const ReportSources& sources) {
  std::string caption = kBillOfMaterialsCaption;
  // The bill belongs to the active project window; without one it has no rows.
  if (!sources.ActiveProject) return caption;
  caption += sources.ActiveProject->FileName;
  const int32_t slot = sources.ActiveProject->MDINumber;
  if (!sources.Records || slot <= 0 || static_cast<size_t>(slot) >= sources.Records->size()) return caption;
  const ProjectRecord& project = (*sources.Records)[static_cast<size_t>(slot)];
  const auto& p = project.Params;
  const auto& r = project.Results;
  const auto length = [](double metres) { return [metres] { return Length(metres); }; };
  const auto count = [](double value) { return [value] { return Count(value); }; };

  AddBillRow(grid, "Total end frames",
             {length(p[FrameDepth]), length(p[FrameWidth]), length(p[FrameHeight]), count(r[TotalFrames])});
  for (int t = 1; t <= 3; ++t) {
    if (r[TotalBeams(t)] > 0) {
      AddBillRow(grid, "Total load beams (" + std::to_string(t) + ")",
                 {length(p[BeamDepth]), length(p[BeamLength(t)]), length(p[BeamHeight]), count(r[TotalBeams(t)])});
    }
  }
  AddBillRow(grid, "Total lag bolts", {.quantity = count(r[TotalLagBolts])});
  AddBillRow(grid, "Total post protectors", {.quantity = count(r[TotalPostProtectors])});
  AddBillRow(grid, "Total wire mesh decks",
             {.depth = length(p[FrameDepth]), .width = length(p[LoadWidth]), .quantity = count(r[TotalWireDecks])});
  AddBillRow(grid, "Total safety bars", {.depth = length(p[FrameDepth]), .quantity = count(r[TotalSafetyBars])});

  SpacerTable flues{};
  SpacerTable doubleDeepFlues{};
  CountSpacers(sources, project, flues, doubleDeepFlues);
  for (int w = 1; w <= kWidestSpacer; ++w) {
    if (flues[static_cast<size_t>(w)] >= 1) {
      AddBillRow(grid, "Row spacers",
                 {.depth = length(w * kMetresPerInch), .quantity = count(flues[static_cast<size_t>(w)])});
    }
  }
  for (int w = 1; w <= kWidestSpacer; ++w) {
    if (doubleDeepFlues[static_cast<size_t>(w)] >= 1) {
      AddBillRow(grid, "DD Row spacers",
                 {.depth = length(w * kMetresPerInch), .quantity = count(doubleDeepFlues[static_cast<size_t>(w)])});
    }
  }

  // The quantity of the angle iron and of the floor cut is the guidance length.
  if (project.GuidanceType == 1) {
    AddBillRow(grid, "Total rail guidance angle iron",
               {length(kAngleIronDepth), length(kAngleIronWidth), length(kAngleIronHeight), length(r[GuidanceLength])});
    AddBillRow(grid, "Total rail guidance lag bolts", {.quantity = count(r[RailLagBolts])});
  } else if (project.GuidanceType == 2) {
    AddBillRow(grid, "Total wire guidance floor cut", {.quantity = length(r[GuidanceLength])});
  }
  return caption;
}

}  // namespace bym
