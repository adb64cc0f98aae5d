// The edge cases of the four views as table rows. Each row changes the project, its layout or the
// View options, draws one view, checks the whole record against the record worked out from the
// view's rules and then checks what the row is about.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/modulestate.h"
#include "tests/views/drawing/expectedrecord.h"
#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

constexpr double kInch = 0.0254;
constexpr int32_t kRack = 0x4080FF, kLoad = 0xFFFF80, kPallet = 0x498596, kColumn = 0xFF00FF;

// What a row's check sees: the drawing, the frame it was drawn in and the project.
struct Drawing {
  std::vector<ExportRecordLine> lines;
  double s, ox, oy, dh;
  const ProjectRecord& record;
  const ProjectWindowState& window;

  double Par(int i) const { return record.Params[i]; }
  double Res(int i) const { return record.Results[i]; }
  std::vector<const ExportRecordLine*> Of(const std::string& kind) const {
    std::vector<const ExportRecordLine*> found;
    for (const auto& line : lines) {
      if (line.Kind() == kind) found.push_back(&line);
    }
    return found;
  }
  std::vector<const ExportRecordLine*> Boxes(int32_t fill) const {
    std::vector<const ExportRecordLine*> found;
    for (const auto* line : Of("R")) {
      if (line->Number(6) == fill) found.push_back(line);
    }
    return found;
  }
  // Boxes of a fill whose height is `height` picture units.
  int BoxesOfHeight(int32_t fill, double height) const {
    int count = 0;
    for (const auto* box : Boxes(fill)) count += std::fabs(std::fabs(box->Number(3) - box->Number(5)) - height) < 0.01;
    return count;
  }
  // Black boxes longer than 42 in along the width: the rail strips along the rack faces (the
  // cross-aisle rails are 6 in wide).
  int RailStrips() const {
    int count = 0;
    for (const auto* box : Boxes(0)) count += box->Number(4) - box->Number(2) > 42 * 0.0254 * s;
    return count;
  }
  int Count(const std::string& kind) const { return int(Of(kind).size()); }
  // Dimension lines counted by their ticks (two each): horizontal ones rise a third of a letter
  // height (70 twips) each way, vertical ones run a third of a letter width (35 twips) along.
  int Dimensions(bool vertical) const {
    int ticks = 0;
    for (const auto* line : Of("L")) {
      const double dx = line->Number(4) - line->Number(2), dy = line->Number(5) - line->Number(3);
      ticks += std::fabs(dx - 140) < 0.01 && std::fabs(dy - (vertical ? 70 : -140)) < 0.01;
    }
    return ticks / 2;
  }
  // The texts of the dimension labels (title block and other texts apart).
  std::vector<std::string> Labels(int angle) const {
    std::vector<std::string> texts;
    for (const auto* line : Of("T")) {
      if (line->Number(4) == angle && line->Field(6).starts_with(" ")) texts.push_back(line->Field(6));
    }
    return texts;
  }
  const LayoutSegment& Segment(int j) const { return window.SegmentTable.at(size_t(j)); }
  // The pallet outlines of a plan: the boxes with the fill white drawn transparent, one load deep
  // (a row is a frame deep, its beam lines less).
  std::vector<const ExportRecordLine*> PalletOutlines() const {
    std::vector<const ExportRecordLine*> found;
    for (const auto* box : Boxes(kWhite)) {
      if (box->Field(7) == " 1 " && std::fabs(box->Number(5) - box->Number(3) - Par(LoadDepth) * s) < 0.01)
        found.push_back(box);
    }
    return found;
  }
  // Each pallet the engine counted on the floor level of the standing rows has an outline of its
  // own, one load wide.
  void ExpectEachPalletOnItsOwn() const {
    const auto pallets = PalletOutlines();
    const double perLevel = (Res(RackRows) - Res(DeletedRows)) * Res(LoadsPerRow) / Res(LoadsHigh);
    ASSERT_GT(perLevel, 0);
    EXPECT_EQ(double(pallets.size()), perLevel);
    for (const auto* pallet : pallets) {
      ASSERT_NEAR(pallet->Number(4) - pallet->Number(2), Par(LoadWidth) * s, 0.01) << pallet->ToString();
    }
  }
  // Every box of the front view, and every line and label of its dimension chain below the floor,
  // lies within the area's width (the vertical dimension line stands beside its right end).
  void ExpectInsideTheArea() const {
    const double right = ox + float(Par(AreaWidth)) * s + 0.05, left = ox - 0.05, floor = oy + dh;
    for (const auto& line : lines) {
      const std::string kind = line.Kind();
      // Ticks stand across the ends of their lines, half of their 140 twips beyond.
      const double dx = line.Number(4) - line.Number(2), dy = line.Number(5) - line.Number(3);
      const bool tick = std::fabs(dx - 140) < 0.01 && (std::fabs(std::fabs(dy) - 140) < 0.01 || std::fabs(dy - 70) < 0.01);
      const bool chain = kind == "L" && !tick && std::max(line.Number(3), line.Number(5)) > floor + 0.05;
      if (kind == "R" || chain) {
        EXPECT_GE(std::min(line.Number(2), line.Number(4)), left) << line.ToString();
        EXPECT_LE(std::max(line.Number(2), line.Number(4)), right) << line.ToString();
      } else if (kind == "T" && line.Number(4) == 0) {
        EXPECT_GE(line.Number(2), left) << line.ToString();
        EXPECT_LE(line.Number(2), right) << line.ToString();
      }
    }
  }
};

struct Row {
  const char* name;
  int view;
  // Before the layout is computed: the project, the window's lists and the View options.
  std::function<void(ProjectRecord&, ProjectWindowState&, std::map<ViewOption, bool>&)> before;
  // After the layout is computed and before the drawing: results and parameters the engine would
  // not produce, as a file written elsewhere could hold them.
  std::function<void(ProjectRecord&, ProjectWindowState&)> after;
  std::function<void(const Drawing&)> check;
};

auto NoChange = [](ProjectRecord&, ProjectWindowState&) {};

// The grid, the title block and the columns off: what is left belongs to the area.
void Plain(std::map<ViewOption, bool>& options) {
  options[ViewOption::Grid] = false;
  options[ViewOption::TitleBlock] = false;
  options[ViewOption::BuildingColumns] = false;
}

// Turns the grid, the dimensions and the title block off so that a row can count lines.
void Quiet(std::map<ViewOption, bool>& options) {
  options[ViewOption::Grid] = false;
  options[ViewOption::Dimensions] = false;
  options[ViewOption::TitleBlock] = false;
}

const Row kRows[] = {
    // ---- plan view ----
    {"PlanWithoutRackSectionsShowsNoRacking", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 1;
       o[ViewOption::RackSections] = false;
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kWhite).size(), 1u);  // the area outline alone
       EXPECT_GT(d.Boxes(kGrey).size(), 0u);
       EXPECT_EQ(d.Boxes(kRed).size(), 2u);
       EXPECT_GT(d.Count("A"), 0);  // the cross-aisle rails stay; the strips along the faces go
       EXPECT_GT(d.Boxes(kBlack).size(), 0u);
       EXPECT_EQ(d.RailStrips(), 0);
     }},
    {"PlanDeletedRowDrawsNothing", 1,
     [](ProjectRecord& r, ProjectWindowState& w, auto&) {
       r.GuidanceType = 1;
       w.RowDeleted = {false, false, true};
     },
     NoChange,
     [](const Drawing& d) {
       const LayoutSegment& row2 = d.Segment(4);
       ASSERT_EQ(row2.Kind, 'R');
       ASSERT_EQ(row2.Start, row2.End);
       const double y = d.oy + row2.Start * d.s;
       for (const auto* box : d.Boxes(kWhite)) EXPECT_FALSE(std::fabs(box->Number(3) - y) < 0.01) << box->ToString();
       for (const auto* arc : d.Of("A")) EXPECT_FALSE(std::fabs(arc->Number(3) - (y + 36 * kInch * d.s)) < 0.01);
     }},
    {"PlanWithoutPalletOutlinesLeavesTheBaysEmpty", 1,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::PalletOutlines] = false; }, NoChange,
     [](const Drawing& d) {
       // Per row: two runs of 6 bays (2 lines, 7 frames each) and the two extra blocks (2 lines,
       // 2 frames each): 18 + 8 = 26 white boxes, 12 rows, and the outline.
       EXPECT_EQ(d.Boxes(kWhite).size(), 12u * 26 + 1);
     }},
    {"PlanNoBandsWithoutUnusedSpace", 1, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) {
       r.Results[UnusedWidth] = 0;
       r.Results[UnusedDepth] = -0.5;
     },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kRed).size(), 0u); }},
    {"PlanFlueOfWidthZeroIsNotShaded", 1,
     [](ProjectRecord&, ProjectWindowState& w, auto&) { w.FlueWidths = {-1, -1, 0}; }, NoChange,
     [](const Drawing& d) {
       // Seven flues (the first and last half flues among them), one of them of width 0.
       EXPECT_EQ(d.Boxes(kGrey).size(), 6u);
     }},
    {"PlanDoubleDeepFluesAreNotShaded", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.DoubleDeep = -1; }, NoChange,
     [](const Drawing& d) {
       int flues = 0;
       for (int j = 1; j <= d.window.SegmentCount; ++j) flues += d.Segment(j).Kind == 'F' || d.Segment(j).Kind == '1';
       EXPECT_EQ(int(d.Boxes(kGrey).size()), flues);
     }},
    {"PlanExtraBlockOfBeamThreeFollowsTheLastRun", 1, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) {
       r.Results[BayCounts(1)] = 0;
       r.Results[BayCounts(2)] = 0;
       r.Results[BayCounts(3)] = 2;
     },
     [](const Drawing& d) {
       // The run ends at 28.6639 + 22.5679 m; the block starts on its last frame, 2 bays of 48 in.
       const double x = d.ox + (28.6639 + 22.5679 - 0.0889) * d.s;
       const double width = (2 * 1.2192 + 3 * 0.0889) * d.s;
       bool found = false;
       for (const auto* box : d.Boxes(kWhite)) {
         found = found || (std::fabs(box->Number(2) - x) < 0.01 && std::fabs(box->Number(4) - x - width) < 0.01);
       }
       EXPECT_TRUE(found);
     }},
    {"PlanThreeRunsStartAfterEachCrossAisle", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[CrossAisleCount(0)] = 2; }, NoChange,
     [](const Drawing& d) {
       // 48.768 m racked: runs of 4 bays, 15.0749 m, from 3.048, 21.1709 and 39.2938 m.
       const double run = 4 * (3.6576 + 0.0889) + 0.0889;
       for (double start : {3.048, 3.048 + run + 3.048, 3.048 + 2 * (run + 3.048)}) {
         bool found = false;
         for (const auto* box : d.Boxes(kWhite)) found = found || std::fabs(box->Number(2) - (d.ox + start * d.s)) < 0.01;
         EXPECT_TRUE(found) << start;
       }
     }},
    {"PlanRotatedAreaTakesTheSecondCrossAislePair", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[AreaRotated] = 1;
       r.Params[FirstCrossAisle(1)] = 2;
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Res(RunsPerRow), 1);  // no intermediate cross aisle in the second pair
       EXPECT_NEAR(d.Boxes(kGrey).front()->Number(2), d.ox + 2 * d.s, 0.01);
     }},
    {"PlanNegativeOverhangPutsPalletsFlush", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FrontOverhang] = -0.5; }, NoChange,
     [](const Drawing& d) {
       // Row 1 faces the aisle after it: its pallets end on its end edge.
       const double yE = d.oy + d.Segment(2).End * d.s;
       const auto white = d.Boxes(kWhite);
       EXPECT_NEAR(white.at(5)->Number(5), yE, 0.01) << white.at(5)->ToString();
     }},
    {"PlanColumnLineWithinAFlueIsGreen", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 4.7752;  // the middle of flue 2, 4.6736 to 4.8768 m
       r.Params[ColumnSizeY] = 0.1;
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kGreen).size(), 6u);  // one line of six columns
       EXPECT_GT(d.Boxes(kColumn).size(), 0u);
     }},
    {"PlanColumnLineReachingPastAFlueKeepsItsColour", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 4.7752;
       r.Params[ColumnSizeY] = 0.3;
     },
     NoChange, [](const Drawing& d) { EXPECT_EQ(d.Boxes(kGreen).size(), 0u); }},
    {"PlanColumnInAHalfFlueIsGreen", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 0.05;
       r.Params[ColumnSizeY] = 0.05;
     },
     NoChange, [](const Drawing& d) { EXPECT_EQ(d.Boxes(kGreen).size(), 6u); }},
    {"PlanColumnsCutOnlyAtTheRightAndBottom", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnX] = 0.05;  // less than half a column: past the left edge
       r.Params[ColumnSpacingX] = 60.91 - 0.05;
       r.Params[FirstColumnY] = 30.45;  // closer than half a column to the bottom edge
     },
     NoChange,
     [](const Drawing& d) {
       const auto columns = d.Boxes(kColumn);
       ASSERT_EQ(columns.size(), 2u);
       EXPECT_LT(columns[0]->Number(2), d.ox);
       EXPECT_NEAR(columns[1]->Number(4), d.ox + float(60.96) * d.s, 0.01);
       EXPECT_NEAR(columns[1]->Number(5), d.oy + float(30.48) * d.s, 0.01);
     }},
    {"PlanColumnSpacingOfZeroDrawsNoColumns", 1, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[ColumnSpacingX] = 0; },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kColumn).size() + d.Boxes(kGreen).size(), 0u); }},
    {"PlanNegativeColumnSpacingAcrossDrawsNoColumns", 1, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[ColumnSpacingY] = -7.62; },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kColumn).size(), 0u); }},
    {"PlanColumnSpacingTooSmallToMoveEnds", 1, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) {
       r.Params[ColumnSpacingX] = 1e-12;
       r.Params[ColumnSpacingY] = std::numeric_limits<double>::quiet_NaN();
     },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kColumn).size(), 0u); }},
    {"PlanRowsOfCodes4And5GetNoRailStrip", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.DoubleDeep = -1;
     },
     NoChange,
     [](const Drawing& d) {
       int faced = 0;
       for (int j = 1; j <= d.window.SegmentCount; ++j) {
         const int code = d.Segment(j).RowKind;
         faced += d.Segment(j).Kind == 'R' && code != 4 && code != 5;
       }
       // One strip per section (two runs and two extra blocks) of each row that faces an aisle.
       EXPECT_EQ(d.RailStrips(), 4 * faced);
     }},
    {"PlanOtherGuidanceTypesDrawNoGuidance", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.GuidanceType = 7; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Count("A"), 0);
       EXPECT_EQ(d.Boxes(kBlack).size(), 0u);
       EXPECT_GT(d.Labels(0).size(), 3u);  // the dimension lines are still there
     }},
    {"PlanWithoutDimensionsDrawsNoDimensionLine", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 2;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Count("T"), 0);
       EXPECT_EQ(d.Count("L"), 6 + 5 + 1);  // six aisle lines, five connectors, the return line
     }},
    {"PlanNarrowFirstCrossAisleGetsNoLeftRail", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.Params[FirstCrossAisle(0)] = 36 * kInch;
     },
     NoChange,
     [](const Drawing& d) {
       const double firstRun = d.ox + 36 * kInch * d.s;
       int leftRingsOfRun1 = 0, rings = 0;
       for (const auto* arc : d.Of("A")) {
         ++rings;
         leftRingsOfRun1 += std::fabs(arc->Number(2) - firstRun) < 0.01;
         EXPECT_GE(arc->Number(2) - arc->Number(5), d.ox - 0.01);
       }
       EXPECT_EQ(leftRingsOfRun1, 0);
       EXPECT_GT(rings, 0);
     }},
    {"PlanNarrowLastCrossAisleGetsNoRightRailOnTheLastRun", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.Params[LastCrossAisle(0)] = 0.5;
       r.Params[AreaWidth] = 60.96 - 2.548 + 0.05;  // the racking ends 0.55 m before the right edge
     },
     NoChange,
     [](const Drawing& d) {
       ASSERT_LT(d.Par(LastCrossAisle(0)) + d.Res(UnusedWidth), 42 * kInch);
       const double right = d.ox + float(d.Par(AreaWidth)) * d.s;
       for (const auto* box : d.Boxes(kBlack)) EXPECT_LE(box->Number(4), right + 0.01);
       for (const auto* arc : d.Of("A")) EXPECT_LT(arc->Number(2), right - 42 * kInch * d.s);
     }},
    {"PlanShallowRowsGetRingsButNoStraightPieces", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.Params[FrameDepth] = 0.9;
     },
     NoChange,
     [](const Drawing& d) {
       int flues = 0, rows = 0;
       for (int j = 1; j <= d.window.SegmentCount; ++j) {
         flues += d.Segment(j).Kind != 'R' && d.Segment(j).Kind != 'A';
         rows += d.Segment(j).Kind == 'R';
       }
       // Two runs, each with a straight piece on both sides of every flue and none beside a row.
       int straight = 0;
       for (const auto* box : d.Boxes(kBlack)) straight += std::fabs(box->Number(4) - box->Number(2) - 6 * kInch * d.s) < 0.01;
       EXPECT_EQ(straight, 2 * 2 * flues);
       EXPECT_EQ(d.Count("A"), 2 * 2 * rows);
     }},
    {"PlanWireWithOneAisle", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 2;
       r.Params[FirstSegment(0)] = 1;
       r.Params[AreaDepth] = 3;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.window.SegmentCount, 1);
       const double xL = d.ox + 36 * kInch * d.s, xR = d.ox + float(60.96) * d.s - 36 * kInch * d.s;
       const double yM = d.oy + 1.2192 * d.s, yF = d.oy + (3 - 24 * kInch) * d.s, xB = d.ox + 24 * kInch * d.s;
       const auto lines = d.Of("L");
       ASSERT_EQ(lines.size(), 4u);
       const double expected[4][4] = {{xL, yM, xR, yM}, {xR, yM, xR, yF}, {xL, yF, xR, yF}, {xB, yF, xB, yM}};
       for (int i = 0; i < 4; ++i) {
         for (int f = 0; f < 4; ++f) EXPECT_NEAR(lines[i]->Number(f + 2), expected[i][f], 0.01) << i;
       }
     }},
    {"PlanWireWithTwoAisles", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 2;
       r.Params[AreaDepth] = 9;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       const double xR = d.ox + float(60.96) * d.s - 36 * kInch * d.s, xB = d.ox + 24 * kInch * d.s;
       const double y1 = d.oy + 2.3876 * d.s, y2 = d.oy + 7.1628 * d.s;
       const auto lines = d.Of("L");
       ASSERT_EQ(lines.size(), 4u);  // aisle 1, the connector at the right, aisle 2, the return line
       EXPECT_NEAR(lines[1]->Number(2), xR, 0.01);
       EXPECT_NEAR(lines[1]->Number(5), y2, 0.01);
       EXPECT_NEAR(lines[3]->Number(2), xB, 0.01);
       EXPECT_NEAR(lines[3]->Number(3), y2, 0.01);
       EXPECT_NEAR(lines[3]->Number(5), y1, 0.01);
     }},
    {"PlanWireSkipsAislesOfWidthZero", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 2;
       r.Params[AisleWidth] = 0;
       o[ViewOption::Grid] = false;
       o[ViewOption::TitleBlock] = false;
     },
     NoChange,
     [](const Drawing& d) {
       // No wire at all; each aisle still has its own vertical dimension, a line without label.
       int aisles = 0;
       for (int j = 1; j <= d.window.SegmentCount; ++j) aisles += d.Segment(j).Kind == 'A';
       EXPECT_EQ(aisles, 13);
       int zeroSpans = 0;
       for (const auto* line : d.Of("L")) {
         zeroSpans += line->Number(2) == line->Number(4) && line->Number(3) == line->Number(5) &&
                      line->Number(2) > d.ox + float(60.96) * d.s;
       }
       EXPECT_EQ(zeroSpans, aisles);
     }},
    {"PlanNoDimensionForWhatIsNotThere", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstCrossAisle(0)] = 0;
       r.Params[LastCrossAisle(0)] = 0;
     },
     [](ProjectRecord& r, ProjectWindowState&) {
       for (int t = 1; t <= 3; ++t) r.Results[BayCounts(t)] = 0;
       r.Results[UnusedWidth] = 0;
     },
     [](const Drawing& d) {
       // Along the bottom: the overall width, two runs and the cross aisle between them.
       EXPECT_EQ(d.Labels(0).size(), 4u);
     }},

    // Large areas and racking past the picture: every shape of the plan is recorded on its own
    // (the whole record is checked against the view's rules above), also where the picture, 15
    // twips a pixel, shows pallets, bays or columns closer than a pixel.
    {"PlanOfTwoRowsCountedByHand", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       // 450 by 240 in, one run over the whole width. Across the depth: the first half flue
       // (4 in), row 1 (42), its aisle (96); a back-to-back pair and its aisle (42 + 8 + 42 +
       // 96) would end past 240 in, so the last row (42) and the closing half flue (4) end the
       // layout at 188 in, 52 in unused. Along the width: 3 bays of 144 in between 4 frames of
       // 3.5 in take 446 in, 4 in unused; three 40 in loads stand on each 144 in beam.
       r.Params[AreaWidth] = 450 * kInch;
       r.Params[AreaDepth] = 240 * kInch;
       r.Params[FirstCrossAisle(0)] = r.Params[LastCrossAisle(0)] = 0;
       r.Params[CrossAisleCount(0)] = 0;
       o[ViewOption::TitleBlock] = false;
     },
     NoChange,
     [](const Drawing& d) {
       // The area's outline, the two red bands, the two half flues and per row its two beam
       // lines, four frames and nine pallets; the first line of columns lies at 296 in, past the
       // depth.
       EXPECT_EQ(d.Count("R"), 1 + 2 + 2 + 2 * (2 + 4 + 9));
       EXPECT_EQ(d.PalletOutlines().size(), 2u * 3 * 3);
       d.ExpectEachPalletOnItsOwn();
     }},
    // Two large areas of the default project, counted by hand (title block off; grid, dimensions
    // and everything else on). Along the 200 m width: 200 - 3 x 3.048 of cross aisles = 190.856 m
    // racked in two runs of 95.428 m, each 25 bays of 144 in (3.7465 m a bay with its frame) and
    // 26 frames, 93.7514 m; the 3.3532 m left take one bay of 96 in (2.5273 m), 0.8259 m unused.
    // A row has three sections: each run its two beam outlines, 26 frames and 25 x 3 pallets (103
    // boxes), the 96 in bay its two outlines, two frames and two pallets (6): 212 boxes, 152 of
    // them pallets. Across the depth: half flue, row 1 and aisle (3.6068 m), then groups of row,
    // flue, row and aisle (4.7752 m) while a whole group fits, then a last row and the closing
    // half flue. Columns every 396 in along the width from 392 in (19 before 200 m) on lines every
    // 300 in from 296 in. Besides the rows: the area's outline, the two red bands of unused width
    // and depth, and the flues (the half flues among them).
    {"PlanOf200By500MetresRecordsEveryPallet", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[AreaWidth] = 200;
       r.Params[AreaDepth] = 500;
       o[ViewOption::TitleBlock] = false;
     },
     NoChange,
     [](const Drawing& d) {
       // (500 - 3.6068) / 4.7752 = 103.95: 103 groups, so 1 + 2 x 103 + 1 = 208 rows and 105
       // flues, ending at 496.6208 m; 65 lines of columns up to 495.1984 m.
       EXPECT_EQ(d.Count("R"), 1 + 2 + 105 + 208 * 212 + 19 * 65);  // 45,439
       EXPECT_EQ(d.PalletOutlines().size(), 208u * 152);
       d.ExpectEachPalletOnItsOwn();
     }},
    {"PlanOf200By800MetresRecordsEveryPallet", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[AreaWidth] = 200;
       r.Params[AreaDepth] = 800;
       o[ViewOption::TitleBlock] = false;
     },
     NoChange,
     [](const Drawing& d) {
       // Pallets 1.1 m apart are 12 twips apart here, less than a pixel: the record holds each.
       EXPECT_LT((d.Par(LoadWidth) + d.Res(LoadClearance(1))) * d.s, 15);
       // (800 - 3.6068) / 4.7752 = 166.78: 166 groups, so 1 + 2 x 166 + 1 = 334 rows and 168
       // flues, ending at 797.4584 m; 105 lines of columns, the last at 799.998 m.
       EXPECT_EQ(d.Count("R"), 1 + 2 + 168 + 334 * 212 + 19 * 105);  // 72,974
       EXPECT_EQ(d.PalletOutlines().size(), 334u * 152);
       d.ExpectEachPalletOnItsOwn();
     }},
    {"PlanRackingPastThePictureIsRecorded", 1,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { RackingPastTheArea(r); }, NoChange,
     [](const Drawing& d) {
       // Six runs of one counted bay each and five cross aisles of 3 m reach 41 m along an area
       // 20 m wide: the last runs lie past the picture's right edge, their pallets too.
       int past = 0;
       for (const auto* pallet : d.PalletOutlines()) past += pallet->Number(2) > kPictureWidth;
       EXPECT_GT(past, 0);
       d.ExpectEachPalletOnItsOwn();
     }},

    // ---- end view ----
    {"EndWithoutSegments", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.DoubleDeep = -1;
       r.Params[AreaDepth] = 3;
     },
     NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.window.SegmentCount, 0);
       EXPECT_EQ(d.Boxes(kRack).size(), 0u);
       const auto red = d.Boxes(kRed);
       ASSERT_EQ(red.size(), 1u);
       EXPECT_NEAR(red[0]->Number(2), d.ox - 0.0001 * d.s, 0.01);  // the whole depth and its 0.1 mm
       // The overall depth and the unused depth along the floor; both heights upwards.
       EXPECT_EQ(d.Labels(0).size(), 2u);
       EXPECT_EQ(d.Labels(90).size(), 2u);
     }},
    {"EndNoLevelsGivesALoadStackOfTheFirstBeam", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FirstBeamHeight] = 6; }, NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.Res(LoadsHigh), 0);
       EXPECT_EQ(d.Boxes(kLoad).size(), 0u);
       EXPECT_EQ(d.Labels(90).back(), " 19' 8.2\" ");  // 6 m
     }},
    {"EndZeroLengthLoadStack", 3, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Results[LoadsHigh] = 0; },
     [](const Drawing& d) {
       const double floor = d.oy + d.dh;
       int zero = 0;
       for (const auto* line : d.Of("L")) {
         zero += std::fabs(line->Number(3) - floor) < 0.01 && std::fabs(line->Number(5) - floor) < 0.01 &&
                 line->Number(2) == line->Number(4);
       }
       EXPECT_EQ(zero, 1);
       EXPECT_EQ(d.Labels(90).size(), 1u);
     }},
    {"EndWithoutRackSectionsNoFramesNoLoads", 3,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::RackSections] = false; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kRack).size() + d.Boxes(kLoad).size() + d.Boxes(kPallet).size(), 0u);
     }},
    {"EndWithoutPalletOutlinesFramesOnly", 3,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::PalletOutlines] = false; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size() + d.Boxes(kPallet).size(), 0u);
       EXPECT_GT(d.Boxes(kRack).size(), 0u);
     }},
    {"EndNegativeOverhangAsZero", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FrontOverhang] = -1; }, NoChange,
     [](const Drawing& d) {
       // Row 1 faces the aisle after it: its loads end on its end edge.
       EXPECT_NEAR(d.Boxes(kLoad).front()->Number(4), d.ox + d.Segment(2).End * d.s, 0.01);
     }},
    {"EndLowFrameBottomBraceTopMemberAndOneDiagonal", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[FrameHeight] = 1.2;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kRack).size(), 12u * 4);  // two posts, the bottom brace, the top member
       EXPECT_EQ(d.Count("L"), 12);                // the last diagonal of each row
     }},
    {"EndVeryLowFrameNoDiagonal", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[FrameHeight] = 0.7;
       Quiet(o);
     },
     NoChange, [](const Drawing& d) { EXPECT_EQ(d.Count("L"), 0); }},
    {"EndColumnsCutAtTheFarSideOnly", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 0;
       r.Params[ColumnSpacingY] = 30.46;
     },
     NoChange,
     [](const Drawing& d) {
       const auto columns = d.Boxes(kColumn);
       ASSERT_EQ(columns.size(), 2u);
       EXPECT_LT(columns[0]->Number(2), d.ox);
       EXPECT_NEAR(columns[1]->Number(4), d.ox + float(30.48) * d.s, 0.01);
     }},
    {"EndColumnInAHalfFlueKeepsItsColour", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 0.05;
       r.Params[ColumnSizeY] = 0.05;
     },
     NoChange, [](const Drawing& d) { EXPECT_EQ(d.Boxes(kGreen).size(), 0u); }},
    {"EndColumnInAFlueIsGreen", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnY] = 4.7752;
       r.Params[ColumnSizeY] = 0.1;
     },
     NoChange, [](const Drawing& d) { EXPECT_EQ(d.Boxes(kGreen).size(), 1u); }},
    {"EndColumnSpacingOfZeroDrawsNoColumns", 3, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[ColumnSpacingY] = 0; },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kColumn).size(), 0u); }},
    {"EndWireGuidanceDrawsNoRails", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.GuidanceType = 2; }, NoChange,
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kBlack).size(), 0u); }},
    {"EndRailsUnderFluesAndRows", 3,
     [](ProjectRecord& r, ProjectWindowState& w, auto&) {
       r.GuidanceType = 1;
       w.RowDeleted = {false, false, true};
     },
     NoChange,
     [](const Drawing& d) {
       int railed = 0;
       for (int j = 1; j <= d.window.SegmentCount; ++j) {
         railed += d.Segment(j).Kind != 'A' && !(d.Segment(j).Kind == 'R' && d.Segment(j).Start == d.Segment(j).End);
       }
       EXPECT_EQ(int(d.Boxes(kBlack).size()), railed);
     }},
    {"EndLevelBeyondTwentyTakesTheDefaultHeight", 3,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[LevelLoadHeight(0)] = 0.5; },
     [](ProjectRecord& r, ProjectWindowState&) { r.Results[LoadsHigh] = 21; },
     [](const Drawing& d) {
       const auto loads = d.Boxes(kLoad);
       ASSERT_EQ(loads.size() % 21, 0u);
       EXPECT_NEAR(loads[20]->Number(3) - loads[20]->Number(5), 0.5 * d.s, 0.01);
       EXPECT_NEAR(loads[19]->Number(3) - loads[19]->Number(5), 1.3716 * d.s, 0.01);
     }},

    // ---- front view ----
    {"FrontOneRunWithoutIntermediateCrossAisles", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[CrossAisleWidth(0)] = 0; }, NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.Res(RunsPerRow), 1);
       // The first cross aisle, the run, the extra bays, the last cross aisle with the unused
       // width, and the overall width; the extra bay (one of 48 in) is too short for its label.
       EXPECT_EQ(d.Dimensions(false), 5);
       EXPECT_EQ(d.Labels(0), (std::vector<std::string>{" 200' ", " 10' ", " 172' 4.5\" ", " 13' 4\" "}));
     }},
    // The engine gives every run a bay: at 12 m the second run's bay (9.9314 to 13.7668 m) does
    // not fit. Run 1 stands from 3.048 to 6.8834 m, run 2 keeps its first upright (to 10.0203 m),
    // and the chain closes with the 1.9797 m left to the end.
    {"FrontRunNarrowerThanABayDrawsWhatFitsInTheArea", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[AreaWidth] = 12;
       r.GuidanceType = 1;
       Plain(o);
     },
     NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.Res(BayCounts(0)), 1);
       ASSERT_EQ(d.Res(RunsPerRow), 2);
       EXPECT_EQ(d.BoxesOfHeight(kRack, float(6.096) * d.s), 3);
       d.ExpectInsideTheArea();
       // The overall width, the first cross aisle, run 1, the cross aisle, run 2's upright (too
       // narrow for its label) and the rest.
       EXPECT_EQ(d.Dimensions(false), 6);
       EXPECT_EQ(d.Labels(0), (std::vector<std::string>{" 39' 4.4\" ", " 10' ", " 12' 7\" ", " 10' ", " 6' 5.9\" "}));
       // Rails under run 1 (from 1.9812 m) and under run 2's upright (to 11.0871 m).
       const auto rails = d.Boxes(kBlack);
       ASSERT_EQ(rails.size(), 2u);
       EXPECT_NEAR(rails[0]->Number(2), d.ox + (3.048 - 42 * kInch) * d.s, 0.05);
       EXPECT_NEAR(rails[1]->Number(4), d.ox + (9.9314 + 0.0889 + 42 * kInch) * d.s, 0.05);
     }},
    // At 9 m the cross aisle after run 1 already reaches past the end (to 9.9314 m).
    {"FrontSecondRunPastTheEndIsLeftOut", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[AreaWidth] = 9;
       r.GuidanceType = 1;
       Plain(o);
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.BoxesOfHeight(kRack, float(6.096) * d.s), 2);
       d.ExpectInsideTheArea();
       EXPECT_EQ(d.Labels(0), (std::vector<std::string>{" 29' 6.3\" ", " 10' ", " 12' 7\" ", " 6' 11.3\" "}));
       EXPECT_EQ(d.Boxes(kBlack).size(), 1u);
     }},
    // Narrower than the first cross aisle: the outline, the overall dimensions, nothing else.
    {"FrontAreaNarrowerThanItsFirstCrossAisleShowsNoRacking", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[AreaWidth] = 2;
       r.GuidanceType = 1;
       Plain(o);
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kRack).size() + d.Boxes(kBlack).size(), 0u);
       d.ExpectInsideTheArea();
       EXPECT_EQ(d.Dimensions(false), 1);
     }},
    {"FrontNothingAfterTheLastRunWithoutExtraBays", 2, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) {
       for (int t = 1; t <= 3; ++t) r.Results[BayCounts(t)] = 0;
       r.GuidanceType = 1;
     },
     [](const Drawing& d) {
       EXPECT_EQ(d.BoxesOfHeight(kRack, float(6.096) * d.s), 2 * 7);
       EXPECT_EQ(d.BoxesOfHeight(kBlack, 5 * kInch * d.s), 2);  // a rail under each run only
     }},
    {"FrontDrawsEveryExtraBayTheEngineCounted", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[CrossAisleCount(0)] = 2;
       r.Params[AreaWidth] = 55.1772;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       ASSERT_EQ(d.Res(BayCounts(1)), 2);
       ASSERT_EQ(d.Res(BayCounts(3)), 1);
       // Three runs of 3 bays (4 uprights each), then the block of 2 extra bays and the one of 1,
       // each drawn with its own first upright over the one it shares.
       EXPECT_EQ(d.BoxesOfHeight(kRack, float(6.096) * d.s), 3 * 4 + 3 + 2);
     }},
    {"FrontNoLevelsUprightsOnly", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FirstBeamHeight] = 6; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size(), 0u);
       EXPECT_EQ(int(d.Boxes(kRack).size()), d.BoxesOfHeight(kRack, float(6.096) * d.s));
     }},
    {"FrontLevelBeyondTwentyTakesTheDefaultHeight", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[LevelLoadHeight(0)] = 0.5; },
     [](ProjectRecord& r, ProjectWindowState&) { r.Results[LoadsHigh] = 21; },
     [](const Drawing& d) {
       // The first bay: 21 levels of 3 loads, each load then its pallet.
       const auto loads = d.Boxes(kLoad);
       EXPECT_NEAR(loads[60]->Number(3) - loads[60]->Number(5), 0.5 * d.s, 0.01);
       EXPECT_NEAR(loads[57]->Number(3) - loads[57]->Number(5), 1.3716 * d.s, 0.01);
     }},
    {"FrontLoadWiderThanItsBeamDrawsBeamsOnly", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[LoadWidth] = 4; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size(), 0u);
       EXPECT_GT(d.BoxesOfHeight(kRack, 0.1016 * d.s), 0);
     }},
    {"FrontShortExtraBeamsDrawnAsCounted", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.Params[BeamLength(3)] = 0.05;
       Quiet(o);
     },
     NoChange,
     [](const Drawing& d) {
       // One bay of beam 1, one of beam 2 and two of 0.05 m, each block with its own uprights.
       ASSERT_EQ(d.Res(BayCounts(1)), 1);
       ASSERT_EQ(d.Res(BayCounts(2)), 1);
       ASSERT_EQ(d.Res(BayCounts(3)), 2);
       EXPECT_EQ(d.BoxesOfHeight(kRack, float(6.096) * d.s), 2 * 7 + 2 + 2 + 3);
     }},
    {"FrontNoUnusedWidthNoBandAndTheLastCrossAisleAlone", 2, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Results[UnusedWidth] = 0; },
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kRed).size(), 0u);
       EXPECT_EQ(d.Labels(0).back(), " 10' ");
     }},
    {"FrontWithoutRackSections", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto& o) {
       r.GuidanceType = 1;
       o[ViewOption::RackSections] = false;
     },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kRack).size() + d.Boxes(kLoad).size(), 0u);
       EXPECT_GT(d.Boxes(kColumn).size(), 0u);
       EXPECT_EQ(d.Boxes(kRed).size(), 1u);
       EXPECT_EQ(d.Boxes(kBlack).size(), 3u);  // the rails: two runs and the extra bays
     }},
    {"FrontWithoutPalletOutlines", 2,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::PalletOutlines] = false; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size() + d.Boxes(kPallet).size(), 0u);
       EXPECT_GT(d.BoxesOfHeight(kRack, 0.1016 * d.s), 0);
     }},
    {"FrontRailsStopAtTheEndsOfTheArea", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.Params[FirstCrossAisle(0)] = 0.5;
       r.Params[LastCrossAisle(0)] = 0.2;
     },
     NoChange,
     [](const Drawing& d) {
       const auto rails = d.Boxes(kBlack);
       ASSERT_EQ(rails.size(), 3u);
       EXPECT_NEAR(rails[0]->Number(2), d.ox, 0.01);
       EXPECT_NEAR(rails[2]->Number(4), d.ox + float(60.96) * d.s, 0.01);
     }},
    {"FrontColumnStartingInsideDrawnWhole", 2,
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.Params[FirstColumnX] = 60.9;
       r.Params[ColumnSpacingX] = 0.2;  // the next one would start past the right end
     },
     NoChange,
     [](const Drawing& d) {
       const auto columns = d.Boxes(kColumn);
       ASSERT_EQ(columns.size(), 1u);
       EXPECT_GT(columns.back()->Number(4), d.ox + float(60.96) * d.s);
       EXPECT_LT(columns.back()->Number(2), d.ox + float(60.96) * d.s);
     }},
    {"FrontColumnSpacingOfZeroDrawsNoColumns", 2, [](ProjectRecord&, ProjectWindowState&, auto&) {},
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[ColumnSpacingX] = -3; },
     [](const Drawing& d) { EXPECT_EQ(d.Boxes(kColumn).size(), 0u); }},

    // ---- section view ----
    {"SectionNoLevels", 4, [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FirstBeamHeight] = 6; },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size(), 0u);
       EXPECT_EQ(d.Boxes(kRack).size(), 2u);
       // The first beam, the frame, the load stack (the first beam again) and the area height.
       EXPECT_EQ(d.Labels(90), (std::vector<std::string>{" 19' 8.2\" ", " 20' ", " 19' 8.2\" ", " 22' "}));
     }},
    {"SectionNoLoadOnTheBeam", 4, [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[LoadWidth] = 4; },
     NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size(), 0u);
       // Both frames (too narrow for their labels), one clearance of the whole beam, the bay.
       EXPECT_EQ(d.Dimensions(false), 4);
       EXPECT_EQ(d.Labels(0), (std::vector<std::string>{" 12' ", " 12' 7\" "}));
     }},
    {"SectionWithoutPallets", 4,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::PalletOutlines] = false; }, NoChange,
     [](const Drawing& d) {
       EXPECT_EQ(d.Boxes(kLoad).size() + d.Boxes(kPallet).size(), 0u);
       EXPECT_EQ(d.Dimensions(false), 3);  // both frames and the bay
       EXPECT_EQ(d.Dimensions(true), 5);   // three beam tops, the frame, the area
     }},
    {"SectionWithoutDimensions", 4,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::Dimensions] = false; }, NoChange,
     [](const Drawing& d) { EXPECT_EQ(d.Labels(0).size() + d.Labels(90).size(), 0u); }},
    {"SectionCentredWithoutTitleBlock", 4,
     [](ProjectRecord&, ProjectWindowState&, auto& o) { o[ViewOption::TitleBlock] = false; }, NoChange,
     [](const Drawing& d) {
       const auto frame = d.Boxes(kRack).front();
       EXPECT_NEAR(frame->Number(2), (15000 - 3.6576 * d.s - 210 * 4) / 2, 0.01);
     }},
    {"Section3DFrameOf240Inches", 4,
     [](ProjectRecord&, ProjectWindowState&, auto& o) {
       o[ViewOption::ThreeDMode] = true;
       o[ViewOption::PalletOutlines] = false;
     },
     NoChange,
     [](const Drawing& d) {
       // Each frame: braces at 4, 52, 100, 148 and 196 in, four diagonals, the top brace.
       const auto faces = d.Of("P");
       ASSERT_EQ(faces.size(), 2u * 10);
       const double yF = d.oy + d.dh;
       const double braces[] = {4, 52, 100, 148, 196};
       for (int i = 0; i < 5; ++i) {
         const auto* brace = faces[size_t(i == 0 ? 0 : 2 * i)];
         EXPECT_NEAR(brace->Number(3), yF - braces[i] * kInch * d.s, 0.01) << i;
       }
       // The diagonals rise to the back, the front, the back, the front: the upper end of each
       // (its second corner) lies on the back face (x + dx) and on the front face in turn.
       const double front = faces[0]->Number(2), back = faces[0]->Number(4);
       for (int i = 0; i < 4; ++i) {
         const auto* diagonal = faces[size_t(2 * i + 1)];
         EXPECT_LT(diagonal->Number(5), diagonal->Number(3) - 40 * kInch * d.s) << i;
         EXPECT_NEAR(diagonal->Number(4), i % 2 == 0 ? back : front, 0.01) << i;
       }
       // The top brace reaches from 238 in to the frame top at the front.
       EXPECT_NEAR(faces[9]->Number(3), yF - 238 * kInch * d.s, 0.01);
       EXPECT_NEAR(faces[9]->Number(9), yF - 240 * kInch * d.s, 0.01);
     }},
    {"SectionLevelBeyondTwentyTakesTheDefaultHeight", 4,
     [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[LevelLoadHeight(0)] = 0.5; },
     [](ProjectRecord& r, ProjectWindowState&) { r.Results[LoadsHigh] = 21; },
     [](const Drawing& d) {
       const auto loads = d.Boxes(kLoad);
       ASSERT_EQ(loads.size(), 63u);
       EXPECT_NEAR(loads[60]->Number(3) - loads[60]->Number(5), 0.5 * d.s, 0.01);
     }},
};

class EdgeCases : public ViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(EdgeCases, Row) {
  const Row& row = kRows[GetParam()];
  row.before(Record(), window_, main_.options);
  ActiveMetric = Record().Metric != 0;
  Compute();
  row.after(Record(), window_);
  Drawing d{Draw(row.view), frame_->DrawScale, frame_->OriginX, frame_->OriginY, frame_->DrawHeight, Record(), window_};
  ModelInput input{Record(), window_, main_.options,
                   {frame_->DrawScale, frame_->OriginX, frame_->OriginY, frame_->DrawHeight, picture_->ScaleWidth(),
                    picture_->ScaleHeight()}};
  EXPECT_TRUE(RecordMatches(d.lines, ExpectedDrawing(row.view, input)));
  row.check(d);
}

std::string RowName(const ::testing::TestParamInfo<int>& info) { return kRows[info.param].name; }

INSTANTIATE_TEST_SUITE_P(Views, EdgeCases, ::testing::Range(0, int(std::size(kRows))), RowName);

}  // namespace
}  // namespace bym::test
