// The statistics report: the figures of every project of the run side by side, each column in
// its own project's unit system.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/drawing/dimensions.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/reports/content/reporttesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

const std::vector<std::string> kLabels = {
    "Metric or Imperial", "Equipment Type", "Area width", "Area depth", "Area height", "", "Total area",
    "Aisle area ", "Cross aisle area", "Load storage area", "", "Total aisles", "Total rows of racking",
    "Loads high", "Total load positions", "Load positions lost to columns", "Usable load positions",
    "Floor area per load position", "Loads per beam (1)", "Loads per row", "Load floor positions", "",
    "Load beams per row (1)", "Load beams per row (2)", "Load beams per row (3)", "Total load beams (1)",
    "Total load beams (2)", "Total load beams (3)", "End frames per row", "Total end frames", "",
    "Total lag bolts", "Total post protectors", "Total wire mesh decks", "Total safety bars", "Total row spacers",
    "", "Unused area width", "Unused area depth", "Unused area height", "", "Type of guidance",
    "Length of guidance", "Rail Guidance Lag Bolts"};

// The default project (200 ft by 100 ft by 22 ft, 12 single-deep rows, 4 levels of 41 loads)
// worked out by hand: areas in square feet are 200 x 100 = 20000, the cross aisles
// (10 + 10 + 10 ft) x 100 ft = 3000, the six 8 ft aisles over the racked width of
// 2 x 888.5 + 151 + 103 + 3.5 = 2034.5 in make 6 x 96 x 2034.5 / 144 = 8138. In metres the
// same aisle area is 756.045 exactly, but the engine's single-precision widths make it
// 756.04498, which shows as 756.04.
const std::vector<std::string> kDefaultImperial = {
    "Imperial", "", "200'", "100'", "22'", "", "20000.0 Ft \u00B2", "8138.0 Ft \u00B2  40.69%",
    "3000.0 Ft \u00B2  15.00%", "8862.0 Ft \u00B2  44.31%", "", "6", "12", "4", "1,968", "", "1,968",
    "10.16 Ft \u00B2", "3", "164", "492", "", "78", "6", "", "936", "72", "", "16", "192", "", "448", "72", "1,476",
    "2,952", "240", "", "1' 4\"", "6'", "1' 4\"", "", "Unguided", "", " 0"};
const std::vector<std::string> kDefaultMetric = {
    "Metric", "", "60.960", "30.480", "6.706", "", "1858.06 M \u00B2", "756.04 M \u00B2  40.69%",
    "278.71 M \u00B2  15.00%", "823.31 M \u00B2  44.31%", "", "6", "12", "4", "1,968", "", "1,968", "0.944 M \u00B2",
    "3", "164", "492", "", "78", "6", "", "936", "72", "", "16", "192", "", "448", "72", "1,476", "2,952", "240", "",
    "0.406", "1.829", "0.406", "", "Unguided", "0.000", " 0"};

TEST(StatisticsReport, DefaultProjectInBothUnitSystems) {
  for (const bool metric : {false, true}) {
    ReportRun run;
    run.Add(Computed(DefaultProject(), metric));
    const plat::FlexGridData& grid = run.Build("STATS");
    ASSERT_EQ(grid.Rows(), 45);
    ASSERT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 0), "PROJECT VALUE" + std::string(30, ' '));
    EXPECT_EQ(grid.TextMatrix(0, 1), "PROJECT 1" + std::string(20, ' '));
    EXPECT_EQ(grid.ColAlignment(0), plat::flexAlignLeftCenter);
    EXPECT_EQ(grid.ColAlignment(1), plat::flexAlignRightCenter);
    EXPECT_EQ(Column(grid, 0), kLabels);
    EXPECT_EQ(Column(grid, 1), metric ? kDefaultMetric : kDefaultImperial) << (metric ? "metric" : "imperial");
    EXPECT_FALSE(run.caption) << "the statistics keep the window's caption";
  }
}

struct Variant {
  std::string name;
  std::function<void(Project&)> setup;
  // Cells by row label, in feet and inches and in metres.
  std::map<std::string, std::pair<std::string, std::string>> cells;
};

// The variants' figures from the layout engine's worked examples, turned into text by hand.
const std::vector<Variant> kVariants = {
    {"ColumnsShown",
     [](Project& p) { p.columns = true; },
     {{"Load positions lost to columns", {"40", "40"}}, {"Usable load positions", {"1,928", "1,928"}},
      {"Total load positions", {"1,968", "1,968"}}}},
    {"DoubleDeepRailGuidedColumnsShown",
     [](Project& p) {
       p.record.DoubleDeep = -1;
       p.record.GuidanceType = 1;
       p.columns = true;
     },
     // 4 aisles: 4 x 96 x 2034.5 / 144 = 5425.33 ft2, 504.030 m2; 458.1944 m of rail is
     // 18039.15 in, 1503 ft 3.1 in; 16 rows of 164 loads.
     {{"Aisle area ", {"5425.3 Ft \u00B2  27.13%", "504.03 M \u00B2  27.13%"}},
      {"Load storage area", {"11574.7 Ft \u00B2  57.87%", "1075.32 M \u00B2  57.87%"}},
      {"Total aisles", {"4", "4"}},
      {"Total rows of racking", {"16", "16"}},
      {"Total load positions", {"2,624", "2,624"}},
      {"Load positions lost to columns", {"60", "60"}},
      {"Usable load positions", {"2,564", "2,564"}},
      {"Floor area per load position", {"7.62 Ft \u00B2", "0.708 M \u00B2"}},
      {"Load floor positions", {"656", "656"}},
      {"Total load beams (1)", {"1,248", "1,248"}},
      {"Total load beams (2)", {"96", "96"}},
      {"Total end frames", {"256", "256"}},
      {"Total lag bolts", {"512", "512"}},
      {"Total post protectors", {"32", "32"}},
      {"Total wire mesh decks", {"1,968", "1,968"}},
      {"Total safety bars", {"3,936", "3,936"}},
      {"Total row spacers", {"288", "288"}},
      {"Unused area depth", {"4' 4\"", "1.321"}},
      {"Type of guidance", {"Rail Guidance", "Rail Guidance"}},
      {"Length of guidance", {"1503' 3.1\"", "458.194"}},
      {"Rail Guidance Lag Bolts", {" 1408", " 1408"}}}},
    {"RailGuided",
     [](Project& p) { p.record.GuidanceType = 1; },
     // 626.9412 m is 24682.72 in: 2056 ft 10.7 in.
     {{"Type of guidance", {"Rail Guidance", "Rail Guidance"}},
      {"Length of guidance", {"2056' 10.7\"", "626.941"}},
      {"Rail Guidance Lag Bolts", {" 1832", " 1832"}}}},
    {"WireGuided",
     [](Project& p) { p.record.GuidanceType = 2; },
     // 6 x 200 ft + 100 ft + 40 ft of floor cut.
     {{"Type of guidance", {"Wire Guidance", "Wire Guidance"}},
      {"Length of guidance", {"1340'", "408.432"}},
      {"Rail Guidance Lag Bolts", {" 0", " 0"}}}},
    {"Row2Deleted",
     [](Project& p) { p.window.RowDeleted = {false, false, true}; },
     {{"Total rows of racking", {"11", "11"}},
      {"Total load positions", {"1,804", "1,804"}},
      {"Floor area per load position", {"11.09 Ft \u00B2", "1.030 M \u00B2"}},
      {"Total load beams (1)", {"858", "858"}},
      {"Total end frames", {"176", "176"}},
      {"Total lag bolts", {"416", "416"}},
      {"Total post protectors", {"68", "68"}},
      {"Unused area depth", {"9' 6\"", "2.896"}}}},
};

TEST(StatisticsReport, VariantsInBothUnitSystems) {
  for (const Variant& v : kVariants) {
    for (const bool metric : {false, true}) {
      Project p = DefaultProject();
      v.setup(p);
      ReportRun run;
      run.Add(Computed(p, metric));
      const std::vector<std::string> cells = Column(run.Build("STATS"), 1);
      for (const auto& [label, texts] : v.cells) {
        const auto row = std::find(kLabels.begin(), kLabels.end(), label);
        ASSERT_NE(row, kLabels.end()) << label;
        EXPECT_EQ(cells[static_cast<size_t>(row - kLabels.begin())], metric ? texts.second : texts.first)
            << v.name << (metric ? " metric: " : " imperial: ") << label;
      }
    }
  }
}

// Every count and length of the report against the engine's own results, for every variant.
TEST(StatisticsReport, FiguresAreTheEnginesResults) {
  const std::map<std::string, int> counts = {
      {"Total aisles", TotalAisles}, {"Loads high", LoadsHigh}, {"Total load positions", TotalPositions},
      {"Load positions lost to columns", PositionsLostToColumns}, {"Loads per beam (1)", LoadsPerBeam(1)},
      {"Loads per row", LoadsPerRow}, {"Load floor positions", FloorPositions},
      {"Load beams per row (1)", BeamsPerRow(1)}, {"Load beams per row (2)", BeamsPerRow(2)},
      {"Load beams per row (3)", BeamsPerRow(3)}, {"Total load beams (1)", TotalBeams(1)},
      {"Total load beams (2)", TotalBeams(2)}, {"Total load beams (3)", TotalBeams(3)},
      {"End frames per row", FramesPerRow}, {"Total end frames", TotalFrames}, {"Total lag bolts", TotalLagBolts},
      {"Total post protectors", TotalPostProtectors}, {"Total wire mesh decks", TotalWireDecks},
      {"Total safety bars", TotalSafetyBars}, {"Total row spacers", TotalRowSpacers}};
  const std::map<std::string, int> lengths = {{"Unused area width", UnusedWidth},
                                              {"Unused area depth", UnusedDepth},
                                              {"Unused area height", UnusedHeight},
                                              {"Length of guidance", GuidanceLength}};
  for (const Variant& v : kVariants) {
    for (const bool metric : {false, true}) {
      Project p = DefaultProject();
      v.setup(p);
      p = Computed(p, metric);
      ReportRun run;
      run.Add(p);
      const std::vector<std::string> cells = Column(run.Build("STATS"), 1);
      const auto cell = [&](const std::string& label) {
        return cells[static_cast<size_t>(std::find(kLabels.begin(), kLabels.end(), label) - kLabels.begin())];
      };
      for (const auto& [label, index] : counts) {
        const double value = p.Result(index);
        std::string digits = cell(label);
        std::erase(digits, ',');
        EXPECT_EQ(digits, value == 0 ? "" : std::to_string(static_cast<long long>(value))) << v.name << ": " << label;
      }
      // Lengths read back to the engine's figure within what the text shows: a millimetre, or a
      // twentieth of an inch and what the single-precision reading loses.
      ActiveMetric = metric;
      for (const auto& [label, index] : lengths) {
        const double shown = ParseDimension("DIM", cell(label));
        EXPECT_NEAR(shown, p.Result(index), metric ? 0.0005 : 0.0015) << v.name << ": " << label;
      }
      EXPECT_EQ(cell("Total rows of racking"), plat::Format(p.Result(RackRows) - p.Result(DeletedRows), "#,###,###"));
    }
  }
}

TEST(StatisticsReport, NoProjectOpenedShowsTheLabelsAlone) {
  ReportRun run;
  const plat::FlexGridData& grid = run.Build("STATS");
  EXPECT_EQ(grid.Cols(), 1);
  EXPECT_EQ(Column(grid, 0), kLabels);
}

// Slot 1 closed, slot 2 in feet and inches, slot 3 in metres; whatever unit system was active
// before is active afterwards.
TEST(StatisticsReport, OneColumnPerSlotEachInItsOwnUnits) {
  for (const bool activeBefore : {false, true}) {
    ReportRun run;
    Project closed = Computed(DefaultProject(), true);
    closed.record.InUse = 0;
    run.Add(closed);
    run.Add(Computed(DefaultProject(), false));
    run.Add(Computed(DefaultProject(), true));
    ActiveMetric = activeBefore;
    const plat::FlexGridData& grid = run.Build("STATS");
    EXPECT_EQ(ActiveMetric, activeBefore);
    ASSERT_EQ(grid.Cols(), 4);
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(grid.TextMatrix(0, k), "PROJECT " + std::to_string(k) + std::string(20, ' '));
    EXPECT_EQ(Column(grid, 1), std::vector<std::string>(44, "")) << "a closed project shows nothing";
    EXPECT_EQ(Column(grid, 2), kDefaultImperial);
    EXPECT_EQ(Column(grid, 3), kDefaultMetric);
  }
}

// A reused report window rebuilds from scratch: a project closed since the last build shows no
// figures of that build, and a sort order is gone.
TEST(StatisticsReport, RebuildKeepsNothingOfTheLastBuild) {
  ReportRun run;
  run.Add(Computed(DefaultProject(), false));
  run.Add(Computed(DefaultProject(), true));
  run.Build("STATS");
  run.grid.SetTextMatrix(3, 2, "stale");
  run.records[1].InUse = 0;
  const plat::FlexGridData& grid = run.Build("STATS");
  EXPECT_EQ(Column(grid, 1), std::vector<std::string>(44, ""));
  EXPECT_EQ(Column(grid, 2), kDefaultMetric);
  EXPECT_EQ(grid.Rows(), 45);
}

ProjectRecord Handmade(bool metric) {
  ProjectRecord r;
  r.InUse = -1;
  r.Metric = metric ? -1 : 0;
  return r;
}

TEST(StatisticsReport, AreaSharesAndEmptyFigures) {
  ProjectRecord r = Handmade(true);
  r.Params[AreaWidth] = 30;
  r.Params[AreaDepth] = 20;
  r.Results[AisleArea] = 150;
  r.Results[StorageArea] = 450;
  ReportRun run;
  run.records.push_back(r);
  r.Params[AreaDepth] = 0;  // no total area: the area alone
  run.records.push_back(r);
  const plat::FlexGridData& grid = run.Build("STATS");
  EXPECT_EQ(grid.TextMatrix(7, 1), "600.00 M \u00B2");
  EXPECT_EQ(grid.TextMatrix(8, 1), "150.00 M \u00B2  25.00%");
  EXPECT_EQ(grid.TextMatrix(9, 1), "0.00 M \u00B2  0.00%");
  EXPECT_EQ(grid.TextMatrix(10, 1), "450.00 M \u00B2  75.00%");
  EXPECT_EQ(grid.TextMatrix(8, 2), "150.00 M \u00B2");
  // Without load positions there is no floor area per position; zero counts are empty, the
  // rail lag bolts a blank and 0.
  EXPECT_EQ(grid.TextMatrix(18, 1), "");
  EXPECT_EQ(grid.TextMatrix(15, 1), "");
  EXPECT_EQ(grid.TextMatrix(44, 1), " 0");
}

TEST(StatisticsReport, EquipmentTypeByIdentifier) {
  ReportRun run;
  for (double id : {0.0, 7.0, 6.6, 9.0, -7.0, 12.0}) {
    ProjectRecord r = Handmade(false);
    r.Params[EquipmentId] = id;
    run.records.push_back(r);
  }
  run.Build("STATS");
  run.sources.FindEquipment = [](int32_t id) -> std::optional<std::string> {
    if (id == 7) return std::string("  Reach Truck    ");
    if (id == 12) plat::Raise(plat::errPathNotFound);  // a table that cannot be read
    return std::nullopt;
  };
  BuildReport(run.grid, run.sources);
  // 6.6 rounds to 7; 9 is in no record; 0 and negative identifiers are no equipment.
  EXPECT_EQ(RowCells(run.grid, 2), (std::vector<std::string>{"Equipment Type", "", "Reach Truck", "Reach Truck", "", "", ""}));
}

TEST(StatisticsReport, GuidanceTypeOutsideTheThreeAndUnreadableFigures) {
  ReportRun run;
  ProjectRecord r = Handmade(false);
  r.GuidanceType = 3;
  r.Results[TotalAisles] = std::nan("");
  r.Results[UnusedWidth] = INFINITY;
  r.Results[RackRows] = 5;
  run.records.push_back(r);
  const plat::FlexGridData& grid = run.Build("STATS");
  EXPECT_EQ(grid.TextMatrix(42, 1), "");
  EXPECT_EQ(grid.TextMatrix(12, 1), "") << "a figure that cannot be shown leaves its cell empty";
  EXPECT_EQ(grid.TextMatrix(38, 1), "");
  EXPECT_EQ(grid.TextMatrix(13, 1), "5") << "and the build goes on";
}

}  // namespace
}  // namespace bym::test
