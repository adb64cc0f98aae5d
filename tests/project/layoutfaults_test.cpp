// The layout engine's run-time errors and the parameters it refuses: every failure reaches the
// standard handler step by step, and the computation still ends with the status bar and the
// results marked current.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/boxes.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/project/layouttesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

// Counts that can never be negative, whatever the parameters.
const int kNeverNegative[] = {
    RackRows, DeletedRows, TotalAisles, FloorPositions, LoadsPerRow, LoadsHigh, TotalPositions, FramesPerRow,
    TotalFrames, BeamsPerRow(1), BeamsPerRow(2), BeamsPerRow(3), TotalBeams(1), TotalBeams(2), TotalBeams(3),
    RunsPerRow, BayCounts(0), BayCounts(1), BayCounts(2), BayCounts(3), TotalLagBolts, TotalPostProtectors,
    TotalWireDecks, TotalSafetyBars, TotalRowSpacers, PositionsLostToColumns, RailLagBolts};

void ExpectEndedAsUsual(const Project& p, int statusBarCalls) {
  EXPECT_EQ(statusBarCalls, 1);
  EXPECT_EQ(p.window.RecalculateRequired, kResultsCurrent);
  for (int index : kNeverNegative) EXPECT_GE(p.Result(index), 0) << "Results(" << index << ")";
}

TEST(LayoutFaults, ADivisionByZeroIsTrappedAtEachStepAndIgnoredOneByOne) {
  for (int t = 1; t <= 3; ++t) Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  11 Division by zero");
  Project p = DefaultProject();
  p.Param(LoadWidth) = 0;
  int statusBar = 0;
  p.Compute({.ProcessEvents = {}, .PostStatusBar = [&] { ++statusBar; }});
  ExpectEndedAsUsual(p, statusBar);
  for (const auto& box : Dialogs().messageBoxes()) {
    EXPECT_EQ(box.title, "frmProject - Recalculate");
    EXPECT_EQ(box.style, plat::vbAbortRetryIgnore | plat::vbDefaultButton2);
  }
  // The clearance step after each failed one still ran, with no loads on the beam.
  EXPECT_EQ(p.Result(LoadsPerBeam(1)), 0);
  EXPECT_EQ(p.Result(LoadClearance(1)), static_cast<float>(p.Param(BeamLength(1))));
  EXPECT_EQ(p.Result(TotalPositions), 0);
  EXPECT_EQ(p.Result(FramesPerRow), 16);
  EXPECT_EQ(p.Result(RackRows), 12);
}

TEST(LayoutFaults, ASixteenBitOverflowIsTrapped) {
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  6 Overflow");
  Project p = DefaultProject();
  p.Param(LoadWidth) = 0.0001;  // 36576 loads on a beam
  p.Param(BeamLength(2)) = p.Param(BeamLength(3)) = 0;
  int statusBar = 0;
  p.Compute({.ProcessEvents = {}, .PostStatusBar = [&] { ++statusBar; }});
  ExpectEndedAsUsual(p, statusBar);
  EXPECT_EQ(p.Result(LoadsPerBeam(1)), 0);
}

TEST(LayoutFaults, RetryRepeatsTheFailedStep) {
  Dialogs().ExpectMessageBox(plat::vbRetry, "Trapped Error  6 Overflow");
  Project p = DefaultProject();
  int statusBar = 0;
  p.Compute({.ProcessEvents = {}, .PostStatusBar = [&] {
               // The read-out comes after every result and before the results are current.
               EXPECT_NE(p.window.RecalculateRequired, kResultsCurrent);
               EXPECT_EQ(p.Result(StorageArea), p.Param(AreaDepth) * p.Param(AreaWidth) - p.Result(CrossAisleArea) - p.Result(AisleArea));
               if (++statusBar == 1) plat::Raise(plat::errOverflow);
             }});
  EXPECT_EQ(statusBar, 2);
  EXPECT_EQ(p.window.RecalculateRequired, kResultsCurrent);
}

TEST(LayoutFaults, RetryInTheDepthPhaseBuildsTheLayoutOnce) {
  Dialogs().ExpectMessageBox(plat::vbRetry, "Trapped Error  7");
  Project reference = DefaultProject();
  reference.Compute();
  Project p = DefaultProject();
  int calls = 0;
  p.Compute({.ProcessEvents = [&] {
               if (++calls == 1) plat::Raise(plat::errOutOfMemory);
             },
             .PostStatusBar = {}});
  EXPECT_EQ(Sequence(p.window), kSingleRackingFirst);
  EXPECT_EQ(p.record.Results, reference.record.Results);
  EXPECT_EQ(p.window.AisleWidths, reference.window.AisleWidths);
  EXPECT_EQ(p.window.RowDeleted, reference.window.RowDeleted);
}

TEST(LayoutFaults, IgnoreInTheDepthPhaseKeepsWhatWasLaidOutAndGoesOn) {
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  7");
  Project p = DefaultProject();
  // Events are handled before each group once more than 11 rows stand: here before the
  // closing half flue, which the failure leaves out.
  p.Compute({.ProcessEvents = [] { plat::Raise(plat::errOutOfMemory); }, .PostStatusBar = {}});
  EXPECT_EQ(Sequence(p.window), "1 R1 A" + Repeat(" R2 F R3 A", 5) + " R6");
  EXPECT_EQ(p.Result(RackRows), 12);
  EXPECT_NEAR(p.Result(UnusedDepth), 30.4801 - 28.5496, 1e-5);
  EXPECT_EQ(p.Result(TotalLagBolts), 448);
  EXPECT_EQ(p.window.RecalculateRequired, kResultsCurrent);
}

// Parameters a damaged or foreign file may hold: each gives a clear message through the
// handler (answered Ignore here) and the computation ends as usual.
struct Refusal {
  std::string name;
  std::function<void(Project&)> setup;
  std::vector<std::string> messages;  // the boxes, in order
  std::function<void(const Project&)> after;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kFrameDepth = "Trapped Error  5 The frame depth must be greater than 0.";
const std::string kFrameWidth = "Trapped Error  5 The frame width must be greater than 0.";
const std::string kTooNarrow = "Trapped Error  5 The area is too narrow for its cross aisles.";
const std::string kTooManyColumns = "Trapped Error  5 The building column grid has too many columns.";

void NoLayout(const Project& p) {
  EXPECT_EQ(p.window.SegmentCount, 0);
  EXPECT_EQ(p.Result(RackRows), 0);
  EXPECT_EQ(p.Result(TotalPositions), 0);
  EXPECT_NEAR(p.Result(UnusedDepth), 30.4801, 1e-5);
}

void NothingLostToColumns(const Project& p) {
  EXPECT_EQ(p.Result(PositionsLostToColumns), 0);
  EXPECT_EQ(p.Result(TotalPositions), 1968);
}

void NoBays(const Project& p) {
  EXPECT_EQ(p.v.B0, 0);
  EXPECT_EQ(p.Result(BayCounts(0)), 0);
  EXPECT_EQ(p.v.P, 0);
  EXPECT_EQ(p.v.N, 2);  // each run keeps its one end frame
  EXPECT_EQ(p.Result(TotalPositions), 0);
  EXPECT_EQ(p.Result(BeamsPerRow(1)), 0);
  EXPECT_EQ(p.Result(TotalBeams(1)), 0);
  EXPECT_EQ(p.Result(UnusedWidth), 0);
  EXPECT_FLOAT_EQ(p.v.R[0], 0.0889f);
}

const std::vector<Refusal> kRefusals = {
    {"FrameWidthZero", [](Project& p) { p.Param(FrameWidth) = 0; }, {kFrameWidth},
     [](const Project& p) { EXPECT_EQ(p.Result(RackRows), 12); }},
    {"FrameWidthNegative", [](Project& p) { p.Param(FrameWidth) = -0.0889; }, {kFrameWidth}, [](const Project&) {}},
    {"FrameDepthZero", [](Project& p) { p.Param(FrameDepth) = 0; }, {kFrameDepth}, NoLayout},
    {"FrameDepthNegative", [](Project& p) { p.Param(FrameDepth) = -1.0668; }, {kFrameDepth}, NoLayout},
    {"FrameDepthNotANumber", [](Project& p) { p.Param(FrameDepth) = kNaN; },
     {"Trapped Error  6 Overflow", kFrameDepth}, NoLayout},
    {"AisleFirstWithoutFrameDepth",
     [](Project& p) { p.Param(FrameDepth) = 0, p.Param(FirstSegment(0)) = 1; },
     {kFrameDepth},
     [](const Project& p) { EXPECT_EQ(Sequence(p.window), "A"); }},
    {"ColumnSpacingAlongTheWidthZero", [](Project& p) { p.Param(ColumnSpacingX) = 0; },
     {"Trapped Error  5 The column spacing along the width must be greater than 0."}, NothingLostToColumns},
    {"ColumnSpacingAcrossTheDepthNegative", [](Project& p) { p.Param(ColumnSpacingY) = -7.62; },
     {"Trapped Error  5 The column spacing across the depth must be greater than 0."},
     [](const Project& p) {
       NothingLostToColumns(p);
       EXPECT_EQ(p.v.lostPerLine, 20);
     }},
    {"ColumnsOneMillimetreApart", [](Project& p) { p.Param(ColumnSpacingX) = 0.001; }, {kTooManyColumns},
     NothingLostToColumns},
    {"ColumnWalkThatWouldStall",
     // far out, one more metre no longer changes a single-precision place
     [](Project& p) { p.Param(FirstColumnY) = -1e9, p.Param(ColumnSpacingY) = 1; }, {kTooManyColumns},
     NothingLostToColumns},
    {"AreaFarNarrowerThanItsCrossAisles", [](Project& p) { p.Param(AreaWidth) = 1; }, {kTooNarrow}, NoBays},
    {"NoProgressAcrossTheDepth",
     [](Project& p) {
       p.Param(FrameDepth) = 1e-9;
       p.Param(AisleWidth) = p.Param(FrameFlue) = p.Param(DoubleDeepFlue) = 0;
     },
     {"Trapped Error  6 Overflow"},
     [](const Project& p) { EXPECT_EQ(p.window.SegmentCount, 32767); }},
};

class LayoutRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LayoutRefusal, GivesAClearMessageAndEndsAsUsual) {
  for (const std::string& message : GetParam().messages) Dialogs().ExpectMessageBox(plat::vbIgnore, message);
  Project p = DefaultProject();
  p.columns = true;
  GetParam().setup(p);
  int statusBar = 0;
  p.Compute({.ProcessEvents = {}, .PostStatusBar = [&] { ++statusBar; }});
  ExpectEndedAsUsual(p, statusBar);
  ASSERT_EQ(Dialogs().messageBoxes().size(), GetParam().messages.size());
  for (size_t k = 0; k < GetParam().messages.size(); ++k)
    EXPECT_EQ(Dialogs().messageBoxes()[k].prompt, GetParam().messages[k]);
  GetParam().after(p);
}

INSTANTIATE_TEST_SUITE_P(Parameters, LayoutRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

TEST(LayoutFaults, ColumnGridIsOnlyWalkedWhileColumnsAreShown) {
  Project p = DefaultProject();
  p.Param(ColumnSpacingX) = p.Param(ColumnSpacingY) = 0;
  p.columns = false;
  p.Compute();  // no box
  EXPECT_EQ(p.Result(PositionsLostToColumns), 0);
  EXPECT_EQ(p.Result(TotalPositions), 1968);
}

TEST(LayoutFaults, NoLevelWithLoadsOnTheFloorGivesNoBeamsNorFloorPositions) {
  Project p = DefaultProject();
  p.Param(AreaHeight) = 1;
  p.Compute();  // nothing to refuse: the area is just too low
  EXPECT_EQ(p.Result(LoadsHigh), 0);
  EXPECT_EQ(p.v.beamLevels, 0);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(p.Result(BeamsPerRow(t)), 0);
    EXPECT_EQ(p.Result(TotalBeams(t)), 0);
  }
  EXPECT_EQ(p.Result(FloorPositions), 0);
  EXPECT_EQ(p.Result(TotalWireDecks), 0);
  EXPECT_EQ(p.Result(TotalSafetyBars), 0);
  for (int index : kNeverNegative) EXPECT_GE(p.Result(index), 0) << "Results(" << index << ")";
}

// The first fit test sees the user's width of the first aisle or flue, as every later test sees
// the width of the aisle or flue it is about to place: a widened first aisle or flue no longer
// pushes the layout beyond the area depth.
TEST(LayoutFaults, AWidenedFirstAisleOrFlueStaysInsideTheArea) {
  struct Case {
    const char* name;
    std::function<void(Project&)> widen;
    std::string sequence;
    double unusedDepth;
  };
  const Case cases[] = {
      // default widths: half flue, row 1 and aisle 1 take 3.6068 of 4.0001
      {"defaults", [](Project&) {}, "1 R1 A", 4.0001 - 3.6068},
      // half flue, row 1 and a 3.5 aisle would end at 4.6684: only the closing half flue fits
      {"aisle 1 widened", [](Project& p) { p.window.AisleWidths = {0, 3.5f}; }, "1", 4.0001 - 0.1016},
      // a 2 m first flue, row 1 and aisle 1 would end at 5.5052: the 2 m flue closes the layout
      {"flue 1 widened", [](Project& p) { p.window.FlueWidths = {0, 2.0f}; }, "1", 4.0001 - 2.0},
      // an aisle-first layout: aisle 1 always stands; a widened second aisle is seen as before
      {"aisle first, aisle 1 widened", [](Project& p) { p.Param(FirstSegment(0)) = 1, p.window.AisleWidths = {0, 3.5f}; },
       "A", 4.0001 - 3.5},
  };
  for (const Case& c : cases) {
    Project p = DefaultProject();
    p.Param(AreaDepth) = 4;
    c.widen(p);
    p.Compute();
    EXPECT_EQ(Sequence(p.window), c.sequence) << c.name;
    EXPECT_NEAR(p.Result(UnusedDepth), c.unusedDepth, 1e-5) << c.name;
    EXPECT_GE(p.Result(UnusedDepth), 0) << c.name;
  }
}

TEST(LayoutFaults, AnOrientationOtherThanZeroOrOneIsRefusedAndZeroUsed) {
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  9 Subscript out of range");
  Project p = DefaultProject();
  p.Param(AreaRotated) = 2;
  p.Compute();
  EXPECT_EQ(p.v.r, 0);
  EXPECT_EQ(p.Result(RackRows), 12);
}

}  // namespace
}  // namespace bym::test
