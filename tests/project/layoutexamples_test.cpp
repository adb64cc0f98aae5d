// The worked examples of the layout engine, one row each: a change to the reference project and
// the figures it must give, to the decimals they are written with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/project/layouttesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

// One figure checked on the computed project, with `what` naming it when it fails. `actual` turns
// the project's figure into text and is handed the expected text too, so a number can be written
// to match it before the two strings are compared.
struct Check {
  std::string what;
  std::function<std::string(const Project&, const std::string& expected)> actual;
  std::string expected;
};

// Wraps a numeric getter and passes the expected text to AsWritten with the value, so "0.4064" and
// a computed 0.40640001 can meet as the same written figure.
Check Number(std::string what, std::function<double(const Project&)> value, std::string expected) {
  return {std::move(what), [value](const Project& p, const std::string& e) { return AsWritten(value(p), e); },
          std::move(expected)};
}
// Text figures are compared as they are, so the expected text is ignored here.
Check Text(std::string what, std::function<std::string(const Project&)> text, std::string expected) {
  return {std::move(what), [text](const Project& p, const std::string&) { return text(p); }, std::move(expected)};
}

// Each macro turns its name into the failure label: RES(UnusedWidth, "0.4064") reads
// p.Result(UnusedWidth) under "Results(UnusedWidth)", WORK(L[1], "3") reads p.v.L[1] cast to
// double so integer and float working values share Number, LAST_END reads the last segment's End,
// and SEQUENCE compares the segment codes as one string.
#define RES(name, expected) Number("Results(" #name ")", [](const Project& p) { return p.Result(name); }, expected)
#define WORK(name, expected) Number(#name, [](const Project& p) { return static_cast<double>(p.v.name); }, expected)
#define LAST_END(expected) Number("last End", [](const Project& p) { return static_cast<double>(p.Last().End); }, expected)
#define SEQUENCE(expected) Text("segments", [](const Project& p) { return Sequence(p.window); }, expected)

// One row: `setup` changes the default project before it is computed, and every check then reads
// that one computed result.
struct Example {
  std::string name;
  std::function<void(Project&)> setup;
  std::vector<Check> checks;
};

// Lets googletest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

// Which side of each row code faces its aisle, as found in the layout: "2:-1 3:0 ...".
std::string FlagsByCode(const Project& p) {
  // Indexed by RowKind, so each row code must lie in 0..6. Slot 0 is never printed.
  std::string flags[7];
  // The segment table is read from 1 to SegmentCount, and only segments of kind 'R' are rows.
  for (int i = 1; i <= p.window.SegmentCount; ++i) {
    const LayoutSegment& s = p.window.SegmentTable[i];
    if (s.Kind != 'R') continue;
    // The first flag seen for a code is kept, and a later different flag for the same code turns
    // it into "mixed". In this way one string shows whether every row of a code faces the same
    // way.
    const std::string flag = std::to_string(s.RowFlag);
    if (flags[s.RowKind].empty()) flags[s.RowKind] = flag;
    else if (flags[s.RowKind] != flag) flags[s.RowKind] = "mixed";
  }
  // Codes with no rows are left out. The defaults give "1:0 2:-1 3:0 6:-1".
  std::string out;
  for (int code = 1; code <= 6; ++code)
    if (!flags[code].empty()) out += (out.empty() ? "" : " ") + std::to_string(code) + ":" + flags[code];
  return out;
}

// Width of the segment `index` (1 = first after the origin).
std::function<double(const Project&)> Width(int index) {
  // End is widened to double before Start is taken from it, so the width is worked out in double.
  return [index](const Project& p) {
    const LayoutSegment& s = p.window.SegmentTable.at(index);
    return static_cast<double>(s.End) - s.Start;
  };
}

// The row and aisle counts can be read off the strings. Aisle first single deep has one aisle,
// then five repeats of two rows and one aisle, then R6: 11 rows and 6 aisles. Double deep racking
// first has 2 + 3 × 4 + 2 = 16 rows and 1 + 3 = 4 aisles. Double deep aisle first has 3 × 4 + 3 =
// 15 rows and 1 + 3 + 1 = 5 aisles. These match the RackRows and TotalAisles rows below.
const std::string kSingleAisleFirst = "A" + Repeat(" R2 F R3 A", 5) + " R6 1";
const std::string kDoubleRackingFirst = "1 R4 D R3 A" + Repeat(" R2 D R5 F R4 D R3 A", 3) + " R2 D R5";
const std::string kDoubleAisleFirst = "A" + Repeat(" R2 D R5 F R4 D R3 A", 3) + " R2 D R5 F R3 A";

// Setups that the rows combine. Each only sets one stored value, so they can run in either order.
void AisleFirst(Project& p) { p.Param(FirstSegment(0)) = 1; }
void DoubleDeep(Project& p) { p.record.DoubleDeep = -1; }

// Loads, runs, bays and levels.
const std::vector<Example> kAlongAndUp = {
    {"Defaults",
     [](Project&) {},
     {WORK(L[1], "3"), WORK(L[2], "2"), WORK(L[3], "1"), WORK(C[1], "0.1524"), WORK(runs, "2"),
      WORK(rackedWidth, "51.816"), WORK(runWidth, "25.908"), WORK(B0, "6"), WORK(P0, "36"), WORK(N0, "14"),
      WORK(leftoverBeforeExtraBays, "6.6802"), WORK(B[1], "1"), WORK(B[2], "1"), WORK(B[3], "0"), WORK(P, "41"),
      WORK(N, "16"), WORK(leftover, "0.4064"), RES(UnusedWidth, "0.4064"), RES(LoadsPerBeam(1), "3"),
      RES(LoadsPerBeam(2), "2"), RES(LoadsPerBeam(3), "1"), RES(LoadClearance(1), "0.1524"), RES(RunsPerRow, "2"),
      RES(BayCounts(0), "6"), RES(BayCounts(1), "1"), RES(BayCounts(2), "1"), RES(BayCounts(3), "0")}},
    {"BeamTypes2And3NotUsed",
     [](Project& p) { p.Param(BeamLength(2)) = p.Param(BeamLength(3)) = 0; },
     {WORK(L[2], "0"), WORK(L[3], "0"), WORK(C[2], "0"), WORK(C[3], "0"), WORK(B[2], "0"), WORK(B[3], "0"),
      WORK(R[2], "0.0889"), WORK(R[3], "0.0889"),
      // the one extra bay of type 1 leaves what the defaults then fill with a bay of type 2
      WORK(B[1], "1"), WORK(leftover, "2.9337"), RES(UnusedWidth, "2.9337")}},
    {"NoIntermediateCrossAisle",
     [](Project& p) { p.Param(CrossAisleCount(0)) = 0; },
     {WORK(runs, "1"), RES(RunsPerRow, "1"), WORK(runWidth, "54.864")}},
    {"IntermediateCrossAisleOfNoWidth",
     [](Project& p) { p.Param(CrossAisleWidth(0)) = 0; },
     {WORK(runs, "1"), WORK(runWidth, "54.864")}},
    {"TwoIntermediateCrossAisles",
     [](Project& p) { p.Param(CrossAisleCount(0)) = 2; },
     {WORK(runs, "3"), WORK(rackedWidth, "48.768"), WORK(runWidth, "16.256"), WORK(B0, "4")}},
    {"RunNarrowerThanOneBay",
     [](Project& p) { p.Param(AreaWidth) = 9; },
     {WORK(rackedWidth, "-0.144"), WORK(B0, "1"), WORK(leftover, "-7.8148"), WORK(B[1], "0"), WORK(B[2], "0"),
      WORK(B[3], "0"), RES(UnusedWidth, "0")}},
    {"DefaultLevels",
     [](Project&) {},
     {WORK(levelBase[1], "0"), WORK(levelBase[2], "1.6002"), WORK(levelBase[3], "3.2004"),
      WORK(levelBase[4], "4.8006"), WORK(h, "6.2992"), RES(LoadsHigh, "4"), RES(UnusedHeight, "0.4064"),
      WORK(beamLevels, "3")}},
    {"TwentyLevelsAtMost",
     [](Project& p) {
       // Twenty levels of 0.3048 m with no lift-off and 6.35 mm beams use only 6.2167 m of an
       // 18.288 m area and frame. The 12.0713 m left unused shows that the count stops at twenty
       // levels, not at the height.
       for (int k = 1; k <= 20; ++k) p.Param(LevelLoadHeight(k)) = 0.3048;
       p.Param(LiftOff) = 0;
       p.Param(BeamHeight) = 0.00635;
       p.Param(AreaHeight) = p.Param(FrameHeight) = 18.288;
     },
     {RES(LoadsHigh, "20"), WORK(h, "6.2167"), RES(UnusedHeight, "12.0713")}},
    {"NoLevelFits",
     [](Project& p) { p.Param(FirstBeamHeight) = 6; },
     {RES(LoadsHigh, "0"), WORK(h, "6"), RES(UnusedHeight, "0.7056"), WORK(beamLevels, "0")}},
    {"AreaRotated",
     [](Project& p) {
       // With the area rotated, the layout follows element 1. The checks read the raw stored
       // parameters to show that element 0's FirstSegment stays 2 and its CrossAisleCount stays 1,
       // while the layout has an aisle first and a single run of 51.816 m.
       p.Param(AreaRotated) = 1;
       p.Param(FirstSegment(1)) = 1;  // element 1: an aisle first; element 0 keeps racking first
       p.Param(LastCrossAisle(1)) = 6.096;
     },
     {WORK(r, "1"), WORK(runs, "1"), WORK(rackedWidth, "51.816"), WORK(runWidth, "51.816"),
      Text("first segment", [](const Project& p) { return std::string(1, p.window.SegmentTable[1].Kind); }, "A"),
      RES(CrossAisleArea, "278.7091"), Number("Params(FirstSegment(0))", [](const Project& p) { return p.record.Params[99]; }, "2"),
      Number("Params(CrossAisleCount(0))", [](const Project& p) { return p.record.Params[27]; }, "1")}},
};

// Segments across the depth.
const std::vector<Example> kAcross = {
    {"SingleDeepRackingFirst",
     [](Project&) {},
     {SEQUENCE(kSingleRackingFirst), RES(RackRows, "12"), RES(TotalAisles, "6"), WORK(flueNumber, "7"),
      WORK(depthLimit, "30.4801"), LAST_END("28.6512"), RES(UnusedDepth, "1.8289"),
      Text("row flags", FlagsByCode, "1:0 2:-1 3:0 6:-1")}},
    {"SingleDeepAisleFirst",
     AisleFirst,
     {SEQUENCE(kSingleAisleFirst), RES(RackRows, "11"), RES(TotalAisles, "6"), RES(UnusedDepth, "2.9973")}},
    {"DoubleDeepRackingFirst",
     DoubleDeep,
     {SEQUENCE(kDoubleRackingFirst), RES(RackRows, "16"), RES(TotalAisles, "4"), RES(UnusedDepth, "1.3209"),
      Text("row flags", FlagsByCode, "2:-1 3:0 4:0 5:-1")}},
    {"DoubleDeepAisleFirst",
     [](Project& p) { DoubleDeep(p), AisleFirst(p); },
     {SEQUENCE(kDoubleAisleFirst), RES(RackRows, "15"), RES(TotalAisles, "5"), RES(UnusedDepth, "0.0509")}},
    {"Depth3SingleDeepRackingFirst",
     [](Project& p) { p.Param(AreaDepth) = 3; },
     {SEQUENCE("1"), RES(RackRows, "0"), RES(UnusedDepth, "2.8985")}},
    {"Depth3DoubleDeepRackingFirst",
     [](Project& p) { p.Param(AreaDepth) = 3, DoubleDeep(p); },
     {SEQUENCE(""), RES(UnusedDepth, "3.0001")}},
    {"Depth3AisleFirst",
     [](Project& p) { p.Param(AreaDepth) = 3, AisleFirst(p); },
     {SEQUENCE("A"), RES(TotalAisles, "1"), RES(UnusedDepth, "0.5617")}},
    {"Depth3DoubleDeepAisleFirst",
     [](Project& p) { p.Param(AreaDepth) = 3, AisleFirst(p), DoubleDeep(p); },
     {SEQUENCE("A"), RES(UnusedDepth, "0.5617")}},
    {"ShallowerThanTheFirstAisle",
     [](Project& p) { p.Param(AreaDepth) = 2, AisleFirst(p); },
     {SEQUENCE("A"), RES(UnusedDepth, "-0.4383")}},
    {"AislesOfNoWidth",
     [](Project& p) { p.Param(AisleWidth) = 0; },
     {RES(RackRows, "26"), RES(TotalAisles, "13"), Number("first aisle", Width(3), "0")}},
    {"Row2Deleted",
     [](Project& p) { p.window.RowDeleted = {false, false, true}; },
     {SEQUENCE(kSingleRackingFirst), Number("row 2", Width(4), "0"), Number("after row 2", [](const Project& p) { return static_cast<double>(p.window.SegmentTable[5].Start); }, "3.6068"),
      LAST_END("27.5844"), RES(UnusedDepth, "2.8957")}},
    {"Aisle1Widened",
     [](Project& p) { p.window.AisleWidths = {0, 3.5f}; },
     {SEQUENCE(kSingleRackingFirst), Number("aisle 1", Width(3), "3.5"), Number("row 2 start", [](const Project& p) { return static_cast<double>(p.window.SegmentTable[4].Start); }, "4.6684"),
      LAST_END("29.7128"), RES(UnusedDepth, "0.7673")}},
    {"CustomFlueWidths",
     [](Project& p) { p.window.FlueWidths = {0, -1, 0, -5}; },
     {SEQUENCE(kSingleRackingFirst), Number("half flue 1", Width(1), "0.1016"), Number("flue 2", Width(5), "0"),
      Number("flue 3", Width(9), "0.2032")}},
    {"ListsLongerThanTheLayout",
     [](Project& p) {
       // Both lists are longer than the 6 aisles and 12 rows of the layout, and only their far
       // entries are set. The checks show three things: the entries survive Compute with the same
       // length and values, the sequence is unchanged, and row 30's mark is not counted, so
       // DeletedRows stays 0 and TotalFrames stays at the default 192.
       p.window.AisleWidths.assign(21, -1.0f);
       p.window.AisleWidths[15] = 1.25f;
       p.window.RowDeleted.assign(31, false);
       p.window.RowDeleted[30] = true;
     },
     {SEQUENCE(kSingleRackingFirst), Number("AisleWidths entries", [](const Project& p) { return p.window.AisleWidths.size() - 1.0; }, "20"),
      Number("AisleWidths(15)", [](const Project& p) { return p.window.AisleWidths[15]; }, "1.25"),
      Number("RowDeleted(30)", [](const Project& p) { return p.window.RowDeleted.size() == 31 && p.window.RowDeleted[30] ? 1.0 : 0.0; }, "1"),
      RES(DeletedRows, "0"), RES(TotalFrames, "192")}},
};

// Counts and totals; building columns shown unless the row says otherwise.
const std::vector<Example> kCounts = {
    {"Defaults",
     [](Project&) {},
     {RES(TotalPositions, "1968"), RES(FloorPositions, "492"), RES(LoadsPerRow, "164"), RES(TotalWireDecks, "1476"),
      RES(TotalSafetyBars, "2952"), RES(FramesPerRow, "16"), RES(TotalFrames, "192"), WORK(beamLevels, "3"),
      RES(BeamsPerRow(1), "78"), RES(BeamsPerRow(2), "6"), RES(BeamsPerRow(3), "0"), RES(TotalBeams(1), "936"),
      RES(TotalBeams(2), "72"), RES(TotalBeams(3), "0"), RES(TotalLagBolts, "448"), RES(TotalPostProtectors, "72"),
      WORK(spacersPerFlue, "3"), RES(TotalRowSpacers, "240"), WORK(R[0], "22.5679"), WORK(R[1], "3.8354"),
      WORK(R[2], "2.6162"), WORK(R[3], "0.0889"), WORK(lostPerLine, "20"), RES(PositionsLostToColumns, "40"),
      RES(CrossAisleArea, "278.7091"), RES(AisleArea, "756.0450"), RES(StorageArea, "823.3067"),
      RES(GuidanceLength, "0"), RES(RailLagBolts, "0"), RES(BeamTypeBays(1), "0"), RES(BeamTypeBays(2), "0"),
      RES(BeamTypeBays(3), "0")}},
    {"ColumnsNotShown",
     [](Project& p) { p.columns = false; },
     {WORK(lostPerLine, "0"), RES(PositionsLostToColumns, "0"), RES(TotalPositions, "1968")}},
    {"RailGuided",
     [](Project& p) { p.record.GuidanceType = 1; },
     {RES(GuidanceLength, "626.9412"), RES(RailLagBolts, "1832")}},
    {"WireGuided",
     [](Project& p) { p.record.GuidanceType = 2; },
     {RES(TotalAisles, "6"), RES(GuidanceLength, "408.432"), RES(RailLagBolts, "0")}},
    {"DoubleDeepRailGuided",
     [](Project& p) { DoubleDeep(p), p.record.GuidanceType = 1; },
     {RES(RackRows, "16"), RES(TotalLagBolts, "512"), RES(TotalPostProtectors, "32"), RES(TotalRowSpacers, "288"),
      RES(GuidanceLength, "458.1944"), RES(RailLagBolts, "1408"), RES(PositionsLostToColumns, "60")}},
    {"Row2Deleted",
     [](Project& p) { p.window.RowDeleted = {false, false, true}; },
     {RES(RackRows, "12"), RES(DeletedRows, "1"), RES(TotalFrames, "176"), RES(TotalPositions, "1804"),
      RES(TotalBeams(1), "858"), RES(TotalLagBolts, "416"), RES(TotalPostProtectors, "68")}},
    {"FirstBeamAboveTheFloor",
     [](Project& p) { p.Param(FirstBeamHeight) = 0.5; },
     {RES(LoadsHigh, "3"), WORK(beamLevels, "3"), RES(FloorPositions, "0"), RES(TotalPositions, "1476"),
      RES(TotalWireDecks, "1476")}},
    {"FrameBelow48Inches",
     [](Project& p) { p.Param(FrameHeight) = 1.0; },
     {WORK(spacersPerFlue, "1")}},
    {"Frame144Inches",
     [](Project& p) { p.Param(FrameHeight) = 144 * 0.0254; },
     {WORK(spacersPerFlue, "2")}},
    {"DeletedMarkBeyondTheLayout",
     [](Project& p) { p.window.RowDeleted.assign(21, false), p.window.RowDeleted[20] = true; },
     {RES(RackRows, "12"), RES(DeletedRows, "0"), RES(TotalFrames, "192"), RES(TotalPositions, "1968"),
      RES(TotalLagBolts, "448")}},
    {"WireAlongAnAisleOfNoWidth",
     [](Project& p) { p.record.GuidanceType = 2, p.window.AisleWidths = {0, 0}; },
     // aisle 1 takes no depth, so a seventh aisle fits: 7 counted (odd), 6 with wire
     {RES(TotalAisles, "7"), Number("aisle 1", Width(3), "0"), RES(GuidanceLength, "469.392")}},
    {"RailAcrossAFlueOfNoWidth",
     [](Project& p) { p.record.GuidanceType = 1, p.window.FlueWidths = {0, -1, 0}; },
     {SEQUENCE(kSingleRackingFirst), RES(GuidanceLength, "626.1284"), RES(RailLagBolts, "1824")}},
};

// One fixture shared by the three suites below. The row is the parameter.
class LayoutExample : public ::testing::TestWithParam<Example> {};

TEST_P(LayoutExample, GivesTheWorkedFigures) {
  // Every row starts from the reference project with building columns shown. A row that hides them
  // must set p.columns itself in setup.
  Project p = DefaultProject();
  p.columns = true;
  // Setup has to come before Compute so that its change feeds every derived figure.
  GetParam().setup(p);
  p.Compute();
  // After Compute the window must say its results are current. Otherwise the figures below would
  // belong to an earlier state.
  EXPECT_EQ(p.window.RecalculateRequired, kResultsCurrent);
  // Each check is its own EXPECT, so a row reports every wrong figure and not only the first one.
  for (const Check& check : GetParam().checks)
    EXPECT_EQ(check.actual(p, check.expected), check.expected) << check.what;
}

// Example names become test names, so each must be a valid identifier and unique within its suite.
// "Defaults" and "Row2Deleted" appear in two suites but stay apart under the suite prefixes.
std::string Name(const ::testing::TestParamInfo<Example>& info) { return info.param.name; }

// The three tables run as separate suites on the same fixture.
INSTANTIATE_TEST_SUITE_P(AlongAndUp, LayoutExample, ::testing::ValuesIn(kAlongAndUp), Name);
INSTANTIATE_TEST_SUITE_P(Across, LayoutExample, ::testing::ValuesIn(kAcross), Name);
INSTANTIATE_TEST_SUITE_P(Counts, LayoutExample, ::testing::ValuesIn(kCounts), Name);

}  // namespace
}  // namespace bym::test
