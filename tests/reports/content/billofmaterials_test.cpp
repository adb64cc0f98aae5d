// The bill of materials of the active project.
#include <gtest/gtest.h>

#include "platform/runtime/numbers.h"
#include "tests/reports/content/reporttesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

// The default project by hand: frames 42 in deep, 3.5 in wide, 240 in high, 16 a row in 12 rows;
// beams 2 in by 4 in, 78 of 144 in and 6 of 96 in a row; 41 loads on each of 4 levels, the
// lowest on the floor, so 12 x 41 x 3 = 1476 decks and twice as many safety bars; five flues of
// 8 in, each behind a row facing its aisle, take 3 spacers (20 ft frames: one for the first 4 ft
// and one for each 8 ft above) at each of the row's 16 frames, 48 a flue, which is the 240 of
// the statistics (the half flues none); unguided.
const std::vector<std::string> kBillImperial = {
    "Total end frames | 3' 6\" | 3.5\" | 20' | 192",
    "Total load beams (1) | 2\" | 12' | 4\" | 936",
    "Total load beams (2) | 2\" | 8' | 4\" | 72",
    "Total lag bolts |  |  |  | 448",
    "Total post protectors |  |  |  | 72",
    "Total wire mesh decks | 3' 6\" | 3' 4\" |  | 1,476",
    "Total safety bars | 3' 6\" |  |  | 2,952",
    "Row spacers | 8\" |  |  | 240",
};

// Double deep and rail guided, by hand: 16 rows of 16 frames; three 8 in flues and eight 8 in
// double-deep flues across the depth (racking first: half flue, rows 4 D 3, aisle, three times
// rows 2 D 5 F 4 D 3, aisle, then rows 2 D 5). Each row 3 ties the double-deep flue behind it
// with 3 spacers at each of 16 frames, 4 x 48 = 192; each row 4 ties the flue behind it with
// half as many, 3 x 24 = 72, and the half flue 24 more, which the bill does not list: 192 + 72
// + 24 is the statistics' 288. Rail of 6 in by 1/2 in by 5 in angle iron, 458.1944 m long (the
// layout engine's worked example), which is 18039.15 in or 1503 ft 3.1 in, with 1408 lag bolts.
const std::vector<std::string> kDoubleDeepRailImperial = {
    "Total end frames | 3' 6\" | 3.5\" | 20' | 256",
    "Total load beams (1) | 2\" | 12' | 4\" | 1,248",
    "Total load beams (2) | 2\" | 8' | 4\" | 96",
    "Total lag bolts |  |  |  | 512",
    "Total post protectors |  |  |  | 32",
    "Total wire mesh decks | 3' 6\" | 3' 4\" |  | 1,968",
    "Total safety bars | 3' 6\" |  |  | 3,936",
    "Row spacers | 8\" |  |  | 72",
    "DD Row spacers | 8\" |  |  | 192",
    "Total rail guidance angle iron | 6\" | 0.5\" | 5\" | 1503' 3.1\"",
    "Total rail guidance lag bolts |  |  |  | 1,408",
};
const std::vector<std::string> kDoubleDeepRailMetric = {
    "Total end frames | 1.067 | 0.089 | 6.096 | 256",
    "Total load beams (1) | 0.051 | 3.658 | 0.102 | 1,248",
    "Total load beams (2) | 0.051 | 2.438 | 0.102 | 96",
    "Total lag bolts |  |  |  | 512",
    "Total post protectors |  |  |  | 32",
    "Total wire mesh decks | 1.067 | 1.016 |  | 1,968",
    "Total safety bars | 1.067 |  |  | 3,936",
    "Row spacers | 0.203 |  |  | 72",
    "DD Row spacers | 0.203 |  |  | 192",
    "Total rail guidance angle iron | 0.152 | 0.013 | 0.127 | 458.194",
    "Total rail guidance lag bolts |  |  |  | 1,408",
};

TEST(BillOfMaterials, WorkedOutByHand) {
  struct Case {
    std::string name;
    std::function<void(Project&)> setup;
    bool metric;
    std::vector<std::string> rows;
  };
  const auto doubleDeepRail = [](Project& p) {
    p.record.DoubleDeep = -1;
    p.record.GuidanceType = 1;
  };
  const std::vector<Case> cases = {
      {"Default", [](Project&) {}, false, kBillImperial},
      {"DoubleDeepRail", doubleDeepRail, false, kDoubleDeepRailImperial},
      {"DoubleDeepRailMetric", doubleDeepRail, true, kDoubleDeepRailMetric},
  };
  for (const Case& c : cases) {
    Project p = DefaultProject();
    c.setup(p);
    p = Computed(p, c.metric);
    ReportRun run;
    const plat::FlexGridData& grid = run.Build("BOM", &p, run.Add(p), "/home/user/Plan A.bym");
    EXPECT_EQ(RowCells(grid, 0), (std::vector<std::string>{"ITEM DESCRIPTION" + std::string(20, ' '), "DEPTH     ",
                                                          "WIDTH     ", "HEIGHT    ", "QUANTITY  "}));
    EXPECT_EQ(DataRows(grid), c.rows) << c.name;
    EXPECT_EQ(run.caption, "Baymora Bill Of Material /home/user/Plan A.bym");
  }
}

struct BillVariant {
  std::string name;
  std::function<void(Project&)> setup;
  bool metric;
  // The rows from the safety bars on (the spacers and the guidance).
  std::vector<std::string> tail;
  // Row spacers of the statistics' total in flues the bill does not list.
  double unlisted = 0;
};

const std::vector<BillVariant> kBillVariants = {
    // 6 x 200 ft + 100 ft + 40 ft of floor cut.
    {"WireGuided", [](Project& p) { p.record.GuidanceType = 2; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,952", "Row spacers | 8\" |  |  | 240",
      "Total wire guidance floor cut |  |  |  | 1340'"}},
    {"WireGuidedMetric", [](Project& p) { p.record.GuidanceType = 2; }, true,
     {"Total safety bars | 1.067 |  |  | 2,952", "Row spacers | 0.203 |  |  | 240",
      "Total wire guidance floor cut |  |  |  | 408.432"}},
    // 626.9412 m is 24682.72 in: 2056 ft 10.7 in.
    {"RailGuided", [](Project& p) { p.record.GuidanceType = 1; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,952", "Row spacers | 8\" |  |  | 240",
      "Total rail guidance angle iron | 6\" | 0.5\" | 5\" | 2056' 10.7\"",
      "Total rail guidance lag bolts |  |  |  | 1,832"}},
    // Flue 2 made 6 in wide: one flue of 6 in and four of 8 in.
    {"Flues6And8Inches", [](Project& p) { p.window.FlueWidths = {0, -1, 6 * 0.0254f}; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,952", "Row spacers | 6\" |  |  | 48", "Row spacers | 8\" |  |  | 192"}},
    {"Flues6And8InchesMetric", [](Project& p) { p.window.FlueWidths = {0, -1, 6 * 0.0254f}; }, true,
     {"Total safety bars | 1.067 |  |  | 2,952", "Row spacers | 0.152 |  |  | 48", "Row spacers | 0.203 |  |  | 192"}},
    // A flue of no width takes no spacers.
    {"FlueOfNoWidth", [](Project& p) { p.window.FlueWidths = {0, -1, 0}; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,952", "Row spacers | 8\" |  |  | 192"},
     48},
    // 11 rows: one row less of frames, beams and everything on them. Row 2 stands before the
    // first flue and ties none; row 3, behind it, ties it: deleted, it leaves that flue without.
    {"Row2Deleted", [](Project& p) { p.window.RowDeleted = {false, false, true}; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,706", "Row spacers | 8\" |  |  | 240"}},
    {"Row3Deleted", [](Project& p) { p.window.RowDeleted = {false, false, false, true}; }, false,
     {"Total safety bars | 3' 6\" |  |  | 2,706", "Row spacers | 8\" |  |  | 192"}},
    // 6 m frames (236.2 in): 2 spacers at each of 16 frames of the five rows 3.
    {"SixMetreFramesMetric", [](Project& p) { p.Param(FrameHeight) = 6; }, true,
     {"Total safety bars | 1.067 |  |  | 2,952", "Row spacers | 0.203 |  |  | 160"}},
    // No rack row fits in 3 m: the fittings are there with empty quantities, and no spacers.
    {"NoRackRows", [](Project& p) { p.Param(AreaDepth) = 3; }, true,
     {"Total safety bars | 1.067 |  |  | "}},
};

TEST(BillOfMaterials, SpacersAndGuidanceOfVariants) {
  for (const BillVariant& v : kBillVariants) {
    Project p = DefaultProject();
    v.setup(p);
    p = Computed(p, v.metric);
    ReportRun run;
    const std::vector<std::string> rows = DataRows(run.Build("BOM", &p, run.Add(p)));
    const auto bars =
        std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.starts_with("Total safety bars"); });
    EXPECT_EQ(std::vector<std::string>(bars, rows.end()), v.tail) << v.name;
  }
}

// The quantities of the fixed rows are the engine's totals, in every variant.
TEST(BillOfMaterials, QuantitiesAreTheEnginesTotals) {
  for (const BillVariant& v : kBillVariants) {
    Project p = DefaultProject();
    v.setup(p);
    p = Computed(p, v.metric);
    ReportRun run;
    const plat::FlexGridData& grid = run.Build("BOM", &p, run.Add(p));
    std::map<std::string, std::string> quantity;
    for (int32_t r = 1; r < grid.Rows(); ++r) quantity[grid.TextMatrix(r, 0)] = grid.TextMatrix(r, 4);
    const auto count = [&](int index) { return plat::Format(p.Result(index), "#,###,###"); };
    EXPECT_EQ(quantity["Total end frames"], count(TotalFrames)) << v.name;
    EXPECT_EQ(quantity["Total load beams (1)"], count(TotalBeams(1))) << v.name;
    EXPECT_EQ(quantity["Total lag bolts"], count(TotalLagBolts)) << v.name;
    EXPECT_EQ(quantity["Total post protectors"], count(TotalPostProtectors)) << v.name;
    EXPECT_EQ(quantity["Total wire mesh decks"], count(TotalWireDecks)) << v.name;
    EXPECT_EQ(quantity["Total safety bars"], count(TotalSafetyBars)) << v.name;
    // The spacer rows add up to the statistics' total but for the flues they do not list.
    double spacers = 0;
    for (int32_t r = 1; r < grid.Rows(); ++r)
      if (grid.TextMatrix(r, 0).find("Row spacers") != std::string::npos) spacers += plat::Val(grid.TextMatrix(r, 4));
    EXPECT_EQ(spacers, p.Result(TotalRowSpacers) - v.unlisted) << v.name;
  }
  // Double deep: the half flue's 24 are not listed (by hand above).
  Project p = DefaultProject();
  p.record.DoubleDeep = -1;
  p = Computed(p, false);
  ReportRun run;
  const std::vector<std::string> rows = DataRows(run.Build("BOM", &p, run.Add(p)));
  EXPECT_EQ(p.Result(TotalRowSpacers), 288);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Row spacers | 8\" |  |  | 72"), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "DD Row spacers | 8\" |  |  | 192"), 1);
}

TEST(BillOfMaterials, OnlyTheBeamLengthsInUse) {
  Project p = DefaultProject();
  p.Param(BeamLength(2)) = p.Param(BeamLength(3)) = 0;
  p = Computed(p, false);
  ReportRun run;
  const std::vector<std::string> rows = DataRows(run.Build("BOM", &p, run.Add(p)));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_TRUE(rows[1].starts_with("Total load beams (1) |"));
  EXPECT_TRUE(rows[2].starts_with("Total lag bolts |"));
}

// Spacers by the width each flue rounds to in whole inches, counted from the posted segments:
// each flue takes those of the row behind it (the segment after it), by the row's code.
TEST(BillOfMaterials, SpacerWidthsInWholeInches) {
  constexpr float kInch = 0.0254f;
  ProjectRecord r;
  r.InUse = -1;
  r.Results[FramesPerRow] = 10;  // frames of no height: one spacer at each frame line
  ReportRun run;
  run.records.push_back(r);
  float at = 0;
  int16_t rowNumber = 0;
  const auto segment = [&](char kind, float inches, int16_t code = 0) {
    const LayoutSegment s{at, at + inches * kInch, kind == 'R' ? ++rowNumber : int16_t{1}, 0, code, kind};
    at = s.End;
    return s;
  };
  run.segments = {LayoutSegment{},
                  segment('F', 23.4f), segment('R', 42, 3),  // 23 in: 10
                  segment('F', 23.6f), segment('R', 42, 3),  // 24 in: none
                  segment('F', 0.4f),  segment('R', 42, 3),  // 0 in: none
                  segment('1', 8),     segment('R', 42, 4),  // a half flue: none
                  segment('D', 2.4f),  segment('R', 42, 3),  // 2 in, double deep: 10
                  segment('F', 23.4f), segment('R', 42, 4),  // 23 in, a back row: 5
                  segment('D', 2.4f),  segment('R', 42, 5),  // a row 5 ties nothing
                  segment('F', 23.4f), segment('R', 42, 3),  // row 8 deleted: none
                  segment('F', 23.4f), segment('R', 42, 2),  // a row 2 ties nothing
                  segment('A', 8),     segment('F', 23.4f), segment('R', 42, 3)};  // beyond the posted 20
  run.sources = ReportSources{"BOM", 20, &run.records, &run.segments, ActiveProjectInfo{1, ""}, nullptr};
  run.sources.ActiveProject->RowDeleted = {false, false, false, false, false, false, false, false, true};
  ActiveMetric = false;
  BuildReport(run.grid, run.sources);
  const std::vector<std::string> rows = DataRows(run.grid);
  const auto spacers =
      std::find_if(rows.begin(), rows.end(), [](const std::string& s) { return s.find("pacers") != std::string::npos; });
  EXPECT_EQ(std::vector<std::string>(spacers, rows.end()),
            (std::vector<std::string>{"Row spacers | 1' 11\" |  |  | 15", "DD Row spacers | 2\" |  |  | 10"}));
}

TEST(BillOfMaterials, CaptionAndActiveProject) {
  const Project p = Computed(DefaultProject(), false);
  ReportRun run;
  run.Build("BOM", &p, run.Add(p));
  EXPECT_EQ(run.caption, "Baymora Bill Of Material ") << "a project never saved";
  EXPECT_EQ(run.grid.Rows(), 9);

  // Without an active project window the bill has nothing to list.
  run.sources.ActiveProject.reset();
  EXPECT_EQ(BuildReport(run.grid, run.sources), "Baymora Bill Of Material ");
  EXPECT_EQ(run.grid.Rows(), 1);
}

}  // namespace
}  // namespace bym::test
