// The co-ordinates report: the active project's segments across the depth, one row each.
#include <gtest/gtest.h>

#include "tests/reports/content/reporttesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

// The default project across its 100 ft depth, by hand: half flues of 4 in (half the 8 in flue)
// at both ends, rows of 42 in, aisles of 96 in and flues of 8 in: R A R F R A ... R.
const std::vector<std::string> kCoordinatesImperial = {
    " 1 | 1/2 Flue 1 |  | 4\" | 4\"",
    " 2 | Rack Row 1 | 4\" | 3' 6\" | 3' 10\"",
    " 3 | Aisle 1 | 3' 10\" | 8' | 11' 10\"",
    " 4 | Rack Row 2 | 11' 10\" | 3' 6\" | 15' 4\"",
    " 5 | Flue 2 | 15' 4\" | 8\" | 16'",
    " 6 | Rack Row 3 | 16' | 3' 6\" | 19' 6\"",
    " 7 | Aisle 2 | 19' 6\" | 8' | 27' 6\"",
    " 8 | Rack Row 4 | 27' 6\" | 3' 6\" | 31'",
    " 9 | Flue 3 | 31' | 8\" | 31' 8\"",
    " 10 | Rack Row 5 | 31' 8\" | 3' 6\" | 35' 2\"",
    " 11 | Aisle 3 | 35' 2\" | 8' | 43' 2\"",
    " 12 | Rack Row 6 | 43' 2\" | 3' 6\" | 46' 8\"",
    " 13 | Flue 4 | 46' 8\" | 8\" | 47' 4\"",
    " 14 | Rack Row 7 | 47' 4\" | 3' 6\" | 50' 10\"",
    " 15 | Aisle 4 | 50' 10\" | 8' | 58' 10\"",
    " 16 | Rack Row 8 | 58' 10\" | 3' 6\" | 62' 4\"",
    " 17 | Flue 5 | 62' 4\" | 8\" | 63'",
    " 18 | Rack Row 9 | 63' | 3' 6\" | 66' 6\"",
    " 19 | Aisle 5 | 66' 6\" | 8' | 74' 6\"",
    " 20 | Rack Row 10 | 74' 6\" | 3' 6\" | 78'",
    " 21 | Flue 6 | 78' | 8\" | 78' 8\"",
    " 22 | Rack Row 11 | 78' 8\" | 3' 6\" | 82' 2\"",
    " 23 | Aisle 6 | 82' 2\" | 8' | 90' 2\"",
    " 24 | Rack Row 12 | 90' 2\" | 3' 6\" | 93' 8\"",
    " 25 | 1/2 Flue 7 | 93' 8\" | 4\" | 94'",
};

TEST(CoordinatesReport, DefaultProjectInFeetAndInches) {
  ReportRun run;
  const Project p = Computed(DefaultProject(), false);
  const plat::FlexGridData& grid = run.Build("COORD", &p, run.Add(p));
  EXPECT_EQ(run.caption, "Baymora Racking Co-ordinates");
  EXPECT_EQ(RowCells(grid, 0), (std::vector<std::string>{"COORD NO.", "AREA TYPE" + std::string(12, ' '),
                                                        "STARTING AT  ", "DIMENSION    ", "ENDING AT    "}));
  EXPECT_EQ(grid.ColAlignment(0), plat::flexAlignRightCenter);
  EXPECT_EQ(grid.ColAlignment(1), plat::flexAlignLeftCenter);
  for (int32_t c = 2; c <= 4; ++c) EXPECT_EQ(grid.ColAlignment(c), plat::flexAlignRightCenter);
  EXPECT_EQ(DataRows(grid), kCoordinatesImperial);
}

struct Case {
  std::string name;
  std::function<void(Project&)> setup;
  bool metric;
  // Rows by their number.
  std::map<int, std::string> rows;
  int count;
};

const std::vector<Case> kCases = {
    // 93 ft 8 in is 28.5496 m.
    {"DefaultMetric", [](Project&) {}, true,
     {{1, " 1 | 1/2 Flue 1 | 0.000 | 0.102 | 0.102"}, {2, " 2 | Rack Row 1 | 0.102 | 1.067 | 1.168"},
      {3, " 3 | Aisle 1 | 1.168 | 2.438 | 3.607"}, {5, " 5 | Flue 2 | 4.674 | 0.203 | 4.877"},
      {25, " 25 | 1/2 Flue 7 | 28.550 | 0.102 | 28.651"}},
     25},
    // A deleted row keeps its place with no width; what follows moves up by its 42 in.
    {"Row2DeletedImperial", [](Project& p) { p.window.RowDeleted = {false, false, true}; }, false,
     {{4, " 4 | Rack Row 2 | 11' 10\" |  | 11' 10\""}, {5, " 5 | Flue 2 | 11' 10\" | 8\" | 12' 6\""},
      {25, " 25 | 1/2 Flue 7 | 90' 2\" | 4\" | 90' 6\""}},
     25},
    {"Row2DeletedMetric", [](Project& p) { p.window.RowDeleted = {false, false, true}; }, true,
     {{4, " 4 | Rack Row 2 | 3.607 | 0.000 | 3.607"}}, 25},
    // Double deep, racking first: a half flue, then rows back to back over 8 in double-deep
    // flues, with 8 in flues between the pairs.
    {"DoubleDeepImperial", [](Project& p) { p.record.DoubleDeep = -1; }, false,
     {{1, " 1 | 1/2 Flue 1 |  | 4\" | 4\""}, {2, " 2 | Rack Row 1 | 4\" | 3' 6\" | 3' 10\""},
      {3, " 3 | DD Flue 1 | 3' 10\" | 8\" | 4' 6\""}, {4, " 4 | Rack Row 2 | 4' 6\" | 3' 6\" | 8'"},
      {5, " 5 | Aisle 1 | 8' | 8' | 16'"}, {7, " 7 | DD Flue 2 | 19' 6\" | 8\" | 20' 2\""},
      {8, " 8 | Rack Row 4 | 20' 2\" | 3' 6\" | 23' 8\""}, {9, " 9 | Flue 2 | 23' 8\" | 8\" | 24' 4\""}},
     1 + 4 + 3 * 8 + 3},
    {"AisleFirstMetric", [](Project& p) { p.Param(FirstSegment(0)) = 1; }, true,
     {{1, " 1 | Aisle 1 | 0.000 | 2.438 | 2.438"}, {2, " 2 | Rack Row 1 | 2.438 | 1.067 | 3.505"}}, 1 + 5 * 4 + 2},
};

TEST(CoordinatesReport, VariantsInBothUnitSystems) {
  for (const Case& c : kCases) {
    Project p = DefaultProject();
    c.setup(p);
    p = Computed(p, c.metric);
    ReportRun run;
    const std::vector<std::string> rows = DataRows(run.Build("COORD", &p, run.Add(p)));
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.count)) << c.name;
    for (const auto& [number, text] : c.rows) EXPECT_EQ(rows[static_cast<size_t>(number - 1)], text) << c.name;
  }
}

// The report lists what the caller posted, however the segments came about.
TEST(CoordinatesReport, PostedSegmentsAsTheyAre) {
  ReportRun run;
  run.Add(Computed(DefaultProject(), true));
  run.segments = {LayoutSegment{}, LayoutSegment{0, 1.5f, 4, 0, 0, 'X'}, LayoutSegment{1.5f, 2, 12, 0, 0, 'F'},
                  LayoutSegment{2, 2.25f, 13, 0, 0, '1'}};
  run.sources = ReportSources{"COORD", 3, &run.records, &run.segments, ActiveProjectInfo{1, ""}, nullptr};
  ActiveMetric = true;
  BuildReport(run.grid, run.sources);
  EXPECT_EQ(DataRows(run.grid), (std::vector<std::string>{" 1 |  4 | 0.000 | 1.500 | 1.500",
                                                          " 2 | Flue 12 | 1.500 | 0.500 | 2.000",
                                                          " 3 | 1/2 Flue 13 | 2.000 | 0.250 | 2.250"}));
  EXPECT_TRUE(ActiveMetric) << "the report shows the active project's units and leaves them";

  // No segments posted: the header row alone. More rows asked for than posted: the rows are
  // there with their numbers.
  run.sources.MaxRows = 0;
  BuildReport(run.grid, run.sources);
  EXPECT_EQ(run.grid.Rows(), 1);
  run.sources.MaxRows = 5;
  BuildReport(run.grid, run.sources);
  ASSERT_EQ(run.grid.Rows(), 6);
  EXPECT_EQ(RowCells(run.grid, 5), (std::vector<std::string>{" 5", "", "", "", ""}));
}

}  // namespace
}  // namespace bym::test
