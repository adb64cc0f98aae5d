// The statistics report: one row per figure, one column per project slot, each column in the
// unit system of its own project.
#include <functional>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "reports/content/reportbuild.h"
#include "reports/content/reportcells.h"

namespace bym {

namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using namespace reportcells;

using CellOf = std::function<std::string(const ProjectRecord&, const ReportSources&)>;

// One row of the statistics: its label goes in column 0, and a null value marks a blank separator
// row that FillStatistics skips.
struct Figure {
  const char* label;
  // The cell of one project; none for the blank rows.
  CellOf value;
};

// The floor area from the parameters, width times depth; it is the base of the area shares and of
// the floor area per load position.
double TotalArea(const ProjectRecord& p) { return p.Params[AreaWidth] * p.Params[AreaDepth]; }

CellOf CountOf(int result) {
  return [result](const ProjectRecord& p, const ReportSources&) { return Count(p.Results[result]); };
}
// A pointer to member lets one helper read either Params or Results, both arrays of 101 doubles,
// at the given index.
CellOf LengthOf(const std::array<double, 101> ProjectRecord::*array, int index) {
  return [array, index](const ProjectRecord& p, const ReportSources&) { return Length((p.*array)[index]); };
}
// The area text, two blanks and its share of the total area, when there is a total area.
CellOf AreaWithShare(int result) {
  // With a total of 1000 and an area of 250 the share is the ratio 0.25 formatted with "0.00%"; a
  // total of zero or less leaves the share out rather than dividing by it.
  return [result](const ProjectRecord& p, const ReportSources&) {
    const double area = p.Results[result];
    const double total = TotalArea(p);
    std::string text = Area(area);
    if (total > 0) text += "  " + plat::Format(plat::CheckDouble(area / total), "0.00%");
    return text;
  };
}

// Empty when the id is zero or negative, when no lookup is set or when the lookup finds nothing;
// otherwise the description, trimmed.
std::string EquipmentType(const ProjectRecord& p, const ReportSources& sources) {
  const int32_t id = plat::CLng(p.Params[EquipmentId]);
  if (id <= 0 || !sources.FindEquipment) return {};
  const std::optional<std::string> description = sources.FindEquipment(id);
  return description ? plat::Trim(*description) : std::string();
}

std::string GuidanceName(const ProjectRecord& p, const ReportSources&) {
  // Guidance types other than 0, 1 and 2 give an empty cell.
  switch (p.GuidanceType) {
    case 0: return "Unguided";
    case 1: return "Rail Guidance";
    case 2: return "Wire Guidance";
    default: return {};
  }
}

const std::vector<Figure>& Figures() {
  const auto params = &ProjectRecord::Params;
  const auto results = &ProjectRecord::Results;
  // Built once, on the first call; its order is the order of the grid rows, figure i landing in
  // grid row i + 1 below the header, so inserting a figure moves every row after it.
  static const std::vector<Figure> figures = {
      {"Metric or Imperial",
       [](const ProjectRecord& p, const ReportSources&) { return std::string(p.Metric != 0 ? "Metric" : "Imperial"); }},
      {"Equipment Type", EquipmentType},
      {"Area width", LengthOf(params, AreaWidth)},
      {"Area depth", LengthOf(params, AreaDepth)},
      {"Area height", LengthOf(params, AreaHeight)},
      {"", nullptr},
      {"Total area", [](const ProjectRecord& p, const ReportSources&) { return Area(TotalArea(p)); }},
      {"Aisle area ", AreaWithShare(AisleArea)},
      {"Cross aisle area", AreaWithShare(CrossAisleArea)},
      {"Load storage area", AreaWithShare(StorageArea)},
      {"", nullptr},
      {"Total aisles", CountOf(TotalAisles)},
      {"Total rows of racking",
       [](const ProjectRecord& p, const ReportSources&) { return Count(p.Results[RackRows] - p.Results[DeletedRows]); }},
      {"Loads high", CountOf(LoadsHigh)},
      {"Total load positions", CountOf(TotalPositions)},
      {"Load positions lost to columns", CountOf(PositionsLostToColumns)},
      {"Usable load positions",
       [](const ProjectRecord& p, const ReportSources&) {
         // Usable positions are the total less those lost to columns.
         return Count(p.Results[TotalPositions] - p.Results[PositionsLostToColumns]);
       }},
      {"Floor area per load position",
       [](const ProjectRecord& p, const ReportSources&) {
         const double positions = p.Results[TotalPositions];
         // No load positions gives an empty cell rather than a division by zero.
         return positions == 0 ? std::string() : FineArea(TotalArea(p) / positions);
       }},
      {"Loads per beam (1)", CountOf(LoadsPerBeam(1))},
      {"Loads per row", CountOf(LoadsPerRow)},
      {"Load floor positions", CountOf(FloorPositions)},
      {"", nullptr},
      {"Load beams per row (1)", CountOf(BeamsPerRow(1))},
      {"Load beams per row (2)", CountOf(BeamsPerRow(2))},
      {"Load beams per row (3)", CountOf(BeamsPerRow(3))},
      {"Total load beams (1)", CountOf(TotalBeams(1))},
      {"Total load beams (2)", CountOf(TotalBeams(2))},
      {"Total load beams (3)", CountOf(TotalBeams(3))},
      {"End frames per row", CountOf(FramesPerRow)},
      {"Total end frames", CountOf(TotalFrames)},
      {"", nullptr},
      {"Total lag bolts", CountOf(TotalLagBolts)},
      {"Total post protectors", CountOf(TotalPostProtectors)},
      {"Total wire mesh decks", CountOf(TotalWireDecks)},
      {"Total safety bars", CountOf(TotalSafetyBars)},
      {"Total row spacers", CountOf(TotalRowSpacers)},
      {"", nullptr},
      {"Unused area width", LengthOf(results, UnusedWidth)},
      {"Unused area depth", LengthOf(results, UnusedDepth)},
      {"Unused area height", LengthOf(results, UnusedHeight)},
      {"", nullptr},
      {"Type of guidance", GuidanceName},
      {"Length of guidance", LengthOf(results, GuidanceLength)},
      // Plain number text, unlike the counts above: a zero shows as " 0".
      {"Rail Guidance Lag Bolts",
       [](const ProjectRecord& p, const ReportSources&) { return plat::Str(p.Results[RailLagBolts]); }},
  };
  return figures;
}

}  // namespace

// Labels first: each AddItem appends a row, so the figures take rows 1 onward in column 0, and the
// blank rows get no cells at all.
void FillStatistics(plat::FlexGridData& grid, const ReportSources& sources) {
  const std::vector<Figure>& figures = Figures();
  for (const Figure& figure : figures) {
    IgnoreErrors([&] { grid.AddItem(figure.label); });
  }
  if (!sources.Records) return;
  const auto& records = *sources.Records;
  // Record k fills grid column k, which relies on the columns InitializeGrid made from the same
  // record count.
  for (size_t k = 1; k < records.size(); ++k) {
    const ProjectRecord& project = records[k];
    // A closed project's column stays empty below its header.
    if (project.InUse == 0) continue;
    // Each project's figures are formatted in its own unit system; BuildReport restores
    // ActiveMetric afterwards.
    ActiveMetric = project.Metric != 0;
    for (size_t row = 0; row < figures.size(); ++row) {
      if (!figures[row].value) continue;
      // A figure that fails leaves its cell empty, and the rest of the column still fills.
      const std::string text = IgnoreErrors([&] { return figures[row].value(project, sources); }).value_or("");
      IgnoreErrors([&] { grid.SetTextMatrix(static_cast<int32_t>(row + 1), static_cast<int32_t>(k), text); });
    }
  }
}

}  // namespace bym
