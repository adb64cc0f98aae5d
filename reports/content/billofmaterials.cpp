// The bill of materials of the active project: end frames, load beams by beam length, the fittings
// the layout engine counted, row spacers by flue width counted here from the segments, and the
// material of the guidance system.
#include <array>

#include "core/errorhandler.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"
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

// Spacer counts by flue width in whole inches, 1 to 23 (element 0 unused).
using SpacerTable = std::array<int32_t, kWidestSpacer + 1>;

// Every flue of a counted width takes one spacer at each end frame of a row.
void CountSpacers(const ReportSources& sources, const ProjectRecord& project, SpacerTable& flues,
                  SpacerTable& doubleDeepFlues) {
  if (!sources.Segments) return;
  const auto& segments = *sources.Segments;
  for (int32_t r = 1; r <= sources.MaxRows && static_cast<size_t>(r) < segments.size(); ++r) {
    const LayoutSegment& s = segments[static_cast<size_t>(r)];
    SpacerTable* table = s.Kind == 'F' ? &flues : s.Kind == 'D' ? &doubleDeepFlues : nullptr;
    if (!table) continue;
    IgnoreErrors([&] {
      const float width = s.End - s.Start;
      const double w = plat::RoundHalfEven(static_cast<double>(width) * plat::kInchesPerMetreRounded);
      if (w < 1 || w > kWidestSpacer) return;
      int32_t& count = (*table)[static_cast<size_t>(w)];
      count = plat::CLng(count + project.Results[FramesPerRow]);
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
