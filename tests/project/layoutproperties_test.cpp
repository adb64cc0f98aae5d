// Properties every layout has, checked on many varied projects drawn from a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "records/rackruns.h"
#include "tests/project/layouttesting.h"
#include "tests/records/rowfitcases.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

class Varied {
public:
  explicit Varied(unsigned seed) : random_(seed) {}
  double Between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return Between(0, 1) < p; }

  Project Next() {
    Project p = DefaultProject();
    p.columns = Chance(0.5);
    p.record.DoubleDeep = Chance(0.5) ? -1 : 0;
    p.record.GuidanceType = static_cast<int16_t>(Whole(0, 2));
    p.Param(AreaRotated) = Whole(0, 1);
    for (int r = 0; r <= 1; ++r) {
      p.Param(FirstCrossAisle(r)) = Between(0, 5);
      p.Param(LastCrossAisle(r)) = Between(0, 5);
      p.Param(CrossAisleCount(r)) = Whole(0, 4);
      p.Param(CrossAisleWidth(r)) = Chance(0.2) ? 0 : Between(1, 5);
      p.Param(FirstSegment(r)) = Whole(1, 2);
    }
    const int r = static_cast<int>(p.Param(AreaRotated));
    const double crossAisles = p.Param(FirstCrossAisle(r)) + p.Param(LastCrossAisle(r)) +
                               p.Param(CrossAisleCount(r)) * p.Param(CrossAisleWidth(r));
    p.Param(AreaWidth) = crossAisles + Between(5, 300);
    p.Param(AreaDepth) = Chance(0.1) ? Between(0.5, 4) : Between(4, 300);
    p.Param(AreaHeight) = Between(2, 40);
    p.Param(FrameHeight) = Between(1, 40);
    p.Param(FirstColumnX) = Between(-5, 20);
    p.Param(FirstColumnY) = Between(-5, 20);
    p.Param(ColumnSpacingX) = Between(3, 30);
    p.Param(ColumnSpacingY) = Between(3, 30);
    p.Param(ColumnSizeX) = Between(0.1, 1);
    p.Param(ColumnSizeY) = Between(0.1, 1);
    p.Param(BeamLength(1)) = Between(1, 5);
    p.Param(BeamLength(2)) = Chance(0.3) ? 0 : Between(0.5, 4);
    p.Param(BeamLength(3)) = Chance(0.3) ? 0 : Between(0.3, 2);
    p.Param(FrameWidth) = Between(0.05, 0.15);
    p.Param(FrameDepth) = Between(0.5, 2);
    p.Param(FrameFlue) = Chance(0.1) ? 0 : Between(0.05, 0.5);
    p.Param(DoubleDeepFlue) = Between(0, 0.5);
    p.Param(AisleWidth) = Chance(0.1) ? 0 : Between(1.5, 5);
    p.Param(LoadWidth) = Between(0.5, 1.5);
    for (int k = 1; k <= 20; ++k) p.Param(LevelLoadHeight(k)) = Between(0.5, 2.5);
    p.Param(LiftOff) = Between(0, 0.2);
    p.Param(BeamHeight) = Between(0.05, 0.2);
    p.Param(FirstBeamHeight) = Chance(0.5) ? 0 : Between(0.1, 2);
    if (Chance(0.4)) {
      p.window.AisleWidths.resize(Whole(1, 30), -1.0f);
      p.window.FlueWidths.resize(Whole(1, 30), -1.0f);
      p.window.RowDeleted.resize(Whole(1, 60), false);
      for (size_t k = 1; k < p.window.AisleWidths.size(); ++k)
        if (Chance(0.3)) p.window.AisleWidths[k] = Chance(0.2) ? 0.0f : static_cast<float>(Between(1, 6));
      for (size_t k = 1; k < p.window.FlueWidths.size(); ++k)
        if (Chance(0.3)) p.window.FlueWidths[k] = Chance(0.2) ? 0.0f : static_cast<float>(Between(0.05, 1));
      for (size_t k = 1; k < p.window.RowDeleted.size(); ++k) p.window.RowDeleted[k] = Chance(0.2);
    }
    // Results and segments of some earlier layout that the computation must not build on.
    for (double& result : p.record.Results) result = Between(-1000, 1000);
    p.window.SegmentTable.assign(Whole(1, 400), LayoutSegment{1, 2, 3, -1, 4, 'R'});
    p.window.SegmentCount = static_cast<int16_t>(p.window.SegmentTable.size() - 1);
    return p;
  }

private:
  std::mt19937 random_;
};

constexpr int kProjects = 300;

// Indices the engine never computes.
std::vector<int> Untouched() {
  std::vector<int> out = {1, 4, 6, 20, 28, 29, 30};
  for (int i = 48; i <= 100; ++i) out.push_back(i);
  return out;
}

// Results of the phases after the depth phase.
const int kLaterPhases[] = {RackRows, DeletedRows, TotalAisles, LoadsPerRow, UnusedDepth, FramesPerRow, TotalFrames,
                            BeamsPerRow(1), BeamsPerRow(2), BeamsPerRow(3), TotalBeams(1), TotalBeams(2),
                            TotalBeams(3), TotalLagBolts, TotalPostProtectors, TotalWireDecks, TotalSafetyBars,
                            TotalRowSpacers, GuidanceLength, StorageArea, CrossAisleArea, AisleArea, RailLagBolts};

TEST(LayoutProperties, SegmentsFollowEachOtherWithoutGapsInTheirPattern) {
  Varied varied(20240611);
  for (int n = 0; n < kProjects; ++n) {
    Project p = varied.Next();
    const ProjectWindowState before = p.window;
    p.Compute();
    SCOPED_TRACE("project " + std::to_string(n) + ": " + Sequence(p.window));
    const auto& table = p.window.SegmentTable;
    ASSERT_LT(static_cast<size_t>(p.window.SegmentCount), table.size());
    EXPECT_EQ(table[0], LayoutSegment{});
    int aisles = 0, flues = 0, rows = 0, doubleDeepFlues = 0, deleted = 0;
    for (int i = 1; i <= p.window.SegmentCount; ++i) {
      const LayoutSegment& s = table[i];
      ASSERT_EQ(s.Start, table[i - 1].End) << "segment " << i;
      switch (s.Kind) {
        case 'A': {
          EXPECT_EQ(s.Index, ++aisles);
          const float custom = before.AisleWidths.size() > static_cast<size_t>(s.Index) ? before.AisleWidths[s.Index] : -1;
          EXPECT_EQ(s.End, static_cast<float>(s.Start + static_cast<double>(custom >= 0 ? custom : static_cast<float>(p.Param(AisleWidth)))));
          break;
        }
        case 'F':
        case '1':
          EXPECT_EQ(s.Index, ++flues);
          break;
        case 'D':
          EXPECT_EQ(s.Index, ++doubleDeepFlues);
          break;
        case 'R': {
          EXPECT_EQ(s.Index, ++rows);
          const bool isDeleted = p.window.RowDeleted.at(s.Index);
          deleted += isDeleted ? 1 : 0;
          EXPECT_EQ(s.End, isDeleted ? s.Start : static_cast<float>(s.Start + static_cast<double>(static_cast<float>(p.Param(FrameDepth)))));
          ASSERT_GE(s.RowKind, 1);
          ASSERT_LE(s.RowKind, 6);
          const bool facesBehind = s.RowKind == 2 || s.RowKind == 5 || s.RowKind == 6;
          EXPECT_EQ(s.RowFlag, facesBehind ? -1 : 0);
          EXPECT_TRUE(p.record.DoubleDeep || (s.RowKind != 4 && s.RowKind != 5));
          break;
        }
        default:
          ADD_FAILURE() << "kind '" << s.Kind << "'";
      }
      if (s.Kind != 'R') {
        EXPECT_EQ(s.RowFlag, 0);
        EXPECT_EQ(s.RowKind, 0);
      }
    }
    EXPECT_EQ(p.Result(RackRows), rows);
    EXPECT_EQ(p.Result(DeletedRows), deleted);
    EXPECT_EQ(p.Result(TotalAisles), aisles);
    EXPECT_EQ(p.Result(UnusedDepth), static_cast<double>(p.v.depthLimit) - p.Last().End);
    EXPECT_EQ(p.Result(TotalPositions), (rows - deleted) * p.v.P * p.v.n);
    // The lists reach every number placed; what they held before stays, what is new is default.
    EXPECT_GT(p.window.AisleWidths.size(), static_cast<size_t>(aisles));
    EXPECT_GT(p.window.FlueWidths.size(), static_cast<size_t>(flues));
    EXPECT_GT(p.window.RowDeleted.size(), static_cast<size_t>(rows));
    for (size_t k = 0; k < p.window.AisleWidths.size(); ++k) {
      EXPECT_EQ(p.window.AisleWidths[k], k < before.AisleWidths.size() ? before.AisleWidths[k] : -1.0f);
    }
    for (size_t k = 0; k < p.window.RowDeleted.size(); ++k) {
      EXPECT_EQ(p.window.RowDeleted[k], k < before.RowDeleted.size() && before.RowDeleted[k]);
    }
    // With the default widths everything after the first segment fits in the area.
    const bool defaults = before.AisleWidths.size() == 1 && before.FlueWidths.size() == 1;
    if (defaults && p.Param(AreaDepth) >= std::max(p.Param(AisleWidth), p.Param(FrameFlue) / 2)) {
      EXPECT_GE(p.Result(UnusedDepth), 0);
    }
  }
}

TEST(LayoutProperties, ResultsStartFromZeroAndASecondComputationGivesTheSame) {
  Varied varied(7);
  const std::vector<int> untouched = Untouched();
  int watched = 0;
  for (int n = 0; n < kProjects; ++n) {
    Project p = varied.Next();
    SCOPED_TRACE("project " + std::to_string(n));
    const double resultZero = p.Result(0);
    // Large single-deep layouts handle window events during the depth phase: by then the
    // results of the later phases must read 0, not what an earlier layout left.
    bool seen = false;
    p.Compute({.ProcessEvents =
                   [&] {
                     if (seen) return;
                     seen = true;
                     for (int index : kLaterPhases) EXPECT_EQ(p.Result(index), 0) << "Results(" << index << ")";
                   },
               .PostStatusBar = {}});
    watched += seen;
    EXPECT_EQ(p.Result(0), resultZero);
    for (int index : untouched) EXPECT_EQ(p.Result(index), 0) << "Results(" << index << ")";

    // The same project with clean results and the lists as they are now gives the same layout.
    Project again = p;
    again.record.Results.fill(0);
    again.record.Results[0] = resultZero;
    again.window.SegmentTable.assign(1, LayoutSegment{});
    again.window.SegmentCount = 0;
    again.Compute();
    EXPECT_EQ(again.record.Results, p.record.Results);
    ASSERT_EQ(again.window.SegmentCount, p.window.SegmentCount);
    for (int i = 0; i <= p.window.SegmentCount; ++i) EXPECT_EQ(again.window.SegmentTable[i], p.window.SegmentTable[i]);
    EXPECT_EQ(again.window.AisleWidths, p.window.AisleWidths);
    EXPECT_EQ(again.window.FlueWidths, p.window.FlueWidths);
    EXPECT_EQ(again.window.RowDeleted, p.window.RowDeleted);
  }
  EXPECT_GT(watched, 20);  // the draw gives enough large single-deep layouts
}

TEST(LayoutProperties, ClearCustomValuesStartsFromDefaultWidthsAndRowsStanding) {
  Varied varied(99);
  for (int n = 0; n < 50; ++n) {
    Project custom = varied.Next();
    Project plain = custom;
    custom.window.AisleWidths = {0, 3.5f, 0};
    custom.window.FlueWidths = {0, 1, 0};
    custom.window.RowDeleted = {false, true, true};
    custom.window.ClearCustomValues = true;
    plain.window.ResetCustomLists();
    custom.Compute();
    plain.Compute();
    EXPECT_FALSE(custom.window.ClearCustomValues);
    EXPECT_EQ(custom.record.Results, plain.record.Results);
    EXPECT_EQ(Sequence(custom.window), Sequence(plain.window));
    EXPECT_EQ(custom.window.AisleWidths, plain.window.AisleWidths);
    EXPECT_TRUE(std::all_of(custom.window.AisleWidths.begin() + 1, custom.window.AisleWidths.end(), [](float w) { return w == -1; }));
    EXPECT_TRUE(std::none_of(custom.window.RowDeleted.begin(), custom.window.RowDeleted.end(), [](bool d) { return d; }));
    EXPECT_EQ(custom.window.RowDeleted.size(), static_cast<size_t>(custom.Result(RackRows)) + 1);
    EXPECT_EQ(custom.window.AisleWidths.size(), static_cast<size_t>(custom.Result(TotalAisles)) + 1);
  }
}

// Where the layout ends the racks along the width: the first cross aisle, the runs with the
// cross aisles between them, and the extra bays after the last run (their first frame is the
// last run's last).
double DrawnRacksEnd(const Project& p) {
  const int r = p.v.r;
  double end = p.record.Params[FirstCrossAisle(r)] +
               (p.v.runs - 1) * (static_cast<double>(p.v.R[0]) + p.record.Params[CrossAisleWidth(r)]) + p.v.R[0];
  for (int t = 1; t <= 3; ++t) {
    if (p.v.B[t] > 0) end += p.v.R[t] - p.record.Params[FrameWidth];
  }
  return end;
}

// The row fit check (RowFitOf), which the editor, opening and Rotate Area hold a project to,
// ends the racks where the layout draws them: in the rows worked by hand, and in varied projects
// that fit, take part of the last cross aisle or stand beyond the wall, some with a stored count
// of cross aisles that is no whole number. Its answer is the drawing's, but for a rounding.
TEST(LayoutProperties, TheRowFitCheckEndsTheRacksWhereTheLayoutDrawsThem) {
  for (const RowFitCase& c : RowFitCases()) {
    SCOPED_TRACE(c.what);
    Project p = DefaultProject();
    p.record = RecordOf(c);
    p.Compute();
    EXPECT_NEAR(DrawnRacksEnd(p), c.racksEnd * c.unit, 1e-6 * (1 + c.racksEnd * c.unit));
  }
  Varied varied(64);
  int seen[3] = {};  // fits, in the last cross aisle, beyond the wall
  for (int n = 0; n < kProjects; ++n) {
    Project p = varied.Next();
    const int r = static_cast<int>(p.Param(AreaRotated));
    if (varied.Chance(0.3)) p.Param(CrossAisleCount(r)) = varied.Between(0, 5);
    p.Param(AreaWidth) = p.Param(FirstCrossAisle(r)) + p.Param(LastCrossAisle(r)) +
                         p.Param(CrossAisleCount(r)) * p.Param(CrossAisleWidth(r)) + varied.Between(-0.5, 20);
    p.Param(AreaDepth) = varied.Between(4, 30);
    // The figures as the editor's boxes store them.
    for (int index : {int(AreaWidth), FirstCrossAisle(r), LastCrossAisle(r), CrossAisleWidth(r), int(FrameWidth),
                      BeamLength(1), BeamLength(2), BeamLength(3)}) {
      p.Param(index) = static_cast<float>(p.Param(index));
    }
    p.Compute();
    SCOPED_TRACE("project " + std::to_string(n));
    const RowFit fit = RowFitOf(p.record);
    const double drawn = DrawnRacksEnd(p);
    const double area = p.Param(AreaWidth);
    const double lastBegins = area - p.Param(LastCrossAisle(r));
    const double rounding = 1e-6 * (1 + area);
    EXPECT_NEAR(fit.racksEnd, drawn, rounding);
    // Away from the start of the last cross aisle and from the wall by more than a rounding, the
    // check and the drawing agree.
    if (std::fabs(drawn - lastBegins) > rounding) {
      EXPECT_EQ(fit.fits, drawn < lastBegins);
    }
    if (std::fabs(drawn - area) > rounding) {
      EXPECT_EQ(fit.beyondTheWall, drawn > area);
    }
    ++seen[fit.fits ? 0 : fit.beyondTheWall ? 2 : 1];
  }
  for (int kind : {0, 1, 2}) EXPECT_GT(seen[kind], kProjects / 10) << kind;
}

}  // namespace
}  // namespace bym::test
