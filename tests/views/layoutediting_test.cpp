// The mouse edits without widgets: the hit test, the read-outs, the snapping of a dragged row,
// the Adjust pop-up's items and what its answers change, on a small layout written out by hand.
#include "views/layoutediting.h"

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "records/builtindefaults.h"

namespace bym {
namespace {

// Aisle 1, row 1, flue 1, row 2, aisle 2, row 3, half flue 2, deleted row 4 (width 0),
// double-deep flue 1, row 5; the lists reach every number the layout uses, nothing custom.
ProjectWindowState SmallLayout() {
  ProjectWindowState w;
  const struct {
    char kind;
    int16_t index;
    float start, end;
  } rows[] = {
      {'A', 1, 0.0f, 3.1f},    {'R', 1, 3.1f, 4.2f},    {'F', 1, 4.2f, 4.35f},  {'R', 2, 4.35f, 5.45f},
      {'A', 2, 5.45f, 8.55f},  {'R', 3, 8.55f, 9.65f},  {'1', 2, 9.65f, 9.725f}, {'R', 4, 9.725f, 9.725f},
      {'D', 1, 9.725f, 9.925f}, {'R', 5, 9.925f, 11.025f},
  };
  w.SegmentTable.assign(1, LayoutSegment{});
  for (const auto& r : rows) {
    LayoutSegment s;
    s.Kind = r.kind;
    s.Index = r.index;
    s.Start = r.start;
    s.End = r.end;
    w.SegmentTable.push_back(s);
  }
  w.SegmentCount = static_cast<int16_t>(w.SegmentTable.size() - 1);
  w.AisleWidths.assign(3, -1.0f);
  w.FlueWidths.assign(3, -1.0f);
  w.RowDeleted.assign(6, false);
  w.RowDeleted[4] = true;
  return w;
}

class LayoutEditing : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetNumberSeparators(".", ",");
    ActiveMetric = true;
  }
  void TearDown() override {
    plat::SetNumberSeparators("", "");
    ActiveMetric = false;
  }
  ProjectWindowState w = SmallLayout();
};

TEST_F(LayoutEditing, HitTestTakesTheFirstSegmentHoldingThePlace) {
  const struct {
    double p;
    int16_t segment;
  } cases[] = {
      {0.0, 1},      // the near edge
      {1.5, 1},      // inside the first aisle
      {3.1f, 1},     // on the boundary of the aisle and the row (as stored): the aisle
      {3.2, 2},      // the row
      {4.3, 3},      // the flue
      {9.725, 7},    // the half flue's far edge, where the deleted row and the DD flue start
      {9.8, 9},      // the double-deep flue
      {11.0, 10},    // the last row
      {11.5, 0},     // the depth left over
      {-0.01, 0},    // before the area
  };
  for (const auto& c : cases) EXPECT_EQ(HitTest(w, c.p), c.segment) << c.p;

  // A deleted row is found only as the first segment, at 0.
  ProjectWindowState rackFirst;
  rackFirst.SegmentTable.assign(3, LayoutSegment{});
  rackFirst.SegmentTable[1] = {0, 0, 1, 0, 1, 'R'};
  rackFirst.SegmentTable[2] = {0, 1.5f, 1, 0, 0, 'A'};
  rackFirst.SegmentCount = 2;
  EXPECT_EQ(HitTest(rackFirst, 0.0), 1);
  EXPECT_EQ(HitTest(rackFirst, 0.5), 2);
}

TEST_F(LayoutEditing, NamesAndReadOuts) {
  EXPECT_EQ(SegmentName('A'), "Aisle");
  EXPECT_EQ(SegmentName('R'), "Rack Row");
  EXPECT_EQ(SegmentName('F'), "Flue");
  EXPECT_EQ(SegmentName('1'), "1/2 Flue");
  EXPECT_EQ(SegmentName('D'), "DD Flue");
  EXPECT_EQ(SegmentName('X'), "????");

  LayoutSegment third{5.0f, 7.438f, 3, 0, 0, 'A'};
  EXPECT_EQ(WhatIsItText(third), "Aisle 3 (2.438)");
  // 2.438 m is 95.98 inches: 7 feet and 11.98 inches, which rounds up to 8 feet.
  ActiveMetric = false;
  EXPECT_EQ(WhatIsItText(third), "Aisle 3 (8')");

  // 1000 twips a metre, the drawing's corner at (500, 300), its height 8000 twips.
  const FrameValues frame{1000, 500, 300, 8000};
  ActiveMetric = true;
  EXPECT_EQ(PointerText(kPlanView, 2500, 4300, frame), "2.00,  4.00");
  // In the elevations the second figure is the height above the floor line at y 8300.
  EXPECT_EQ(PointerText(2, 2500, 4300, frame), "2.00,  4.00");
  EXPECT_EQ(PointerText(kEndView, 12500, 8050, frame), "12.00,  0.25");
  // With Shift: the distance from the press, down the plan, to the right elsewhere.
  EXPECT_EQ(DragDistanceText(kPlanView, 900, 1550, 100, 300, frame), "1.25");
  EXPECT_EQ(DragDistanceText(4, 900, 1550, 100, 300, frame), "0.80");
  EXPECT_EQ(PointerText(kPlanView, 1, 1, FrameValues{}), "");

  EXPECT_NEAR(*DepthAt(kPlanView, 99999, 3400, frame), 3.1, 1e-9);
  EXPECT_NEAR(*DepthAt(kEndView, 3600, 99999, frame), 3.1, 1e-9);
  EXPECT_FALSE(DepthAt(2, 3600, 3400, frame));
  EXPECT_FALSE(DepthAt(4, 3600, 3400, frame));
  EXPECT_FALSE(DepthAt(kPlanView, 3600, 3400, FrameValues{}));  // nothing drawn yet
}

// The two figures of the pointer's place are parted by a comma, or by a semicolon where the comma
// is the decimal mark (German): "2,00,  4,00" would read as four numbers.
TEST_F(LayoutEditing, ThePointersPlaceIsPartedByAMarkThatIsNoDecimalMark) {
  const struct {
    const char* decimal;
    const char* thousands;
    bool metric;
    const char* expected;
  } cases[] = {
      {".", ",", true, "2.00,  4.00"},
      {".", ",", false, "6' 7\",  13' 1\""},
      {",", ".", true, "2,00; 4,00"},
      // In feet and whole inches no figure has a decimal mark; still the same parting as metres.
      {",", ".", false, "6' 7\"; 13' 1\""},
  };
  // 1000 twips a metre, the drawing's corner at (500, 300): the point 2 m across, 4 m down
  // (6' 6.74" and 13' 1.48", to whole inches 6' 7" and 13' 1").
  const FrameValues frame{1000, 500, 300, 8000};
  for (const auto& c : cases) {
    plat::SetNumberSeparators(c.decimal, c.thousands);
    ActiveMetric = c.metric;
    EXPECT_EQ(PointerText(kPlanView, 2500, 4300, frame), c.expected) << "decimal mark " << c.decimal;
  }
}

TEST_F(LayoutEditing, DraggedDistancesSnapToTheUnitStep) {
  const struct {
    bool metric;
    double dragged, snapped;
  } cases[] = {
      {true, 1.2346, 1.235},
      {true, -0.2344, -0.234},
      {true, 0.0004, 0.0},
      {false, 10.4 * 0.0254, 10 * 0.0254},  // 10.4 inches: 10 inches
      {false, 10.6 * 0.0254, 11 * 0.0254},
      {false, -3.7 * 0.0254, -4 * 0.0254},
      {false, 0.4 * 0.0254, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SnapToUnitStep(c.dragged, c.metric), c.snapped, 1e-12) << c.dragged << " metric " << c.metric;
  }
}

TEST_F(LayoutEditing, ShiftingARowWidensTheAisleOrFlueBeforeIt) {
  // Row 2 (segment 4): the flue before it, at its present 0.15 plus the distance.
  EXPECT_EQ(AdjustableBefore(w, 4), 3);
  ASSERT_TRUE(ShiftRackRow(w, 4, 0.25));
  EXPECT_NEAR(w.FlueWidths[1], 0.40f, 1e-6);
  // Already customised: the distance adds to the custom width.
  ASSERT_TRUE(ShiftRackRow(w, 4, -0.1));
  EXPECT_NEAR(w.FlueWidths[1], 0.30f, 1e-6);
  // Never below 0.
  ASSERT_TRUE(ShiftRackRow(w, 4, -5));
  EXPECT_EQ(w.FlueWidths[1], 0.0f);

  // Row 5 (segment 10): the double-deep flue and the deleted row are passed over; the half
  // flue before them widens, in the flue list.
  EXPECT_EQ(AdjustableBefore(w, 10), 7);
  ASSERT_TRUE(ShiftRackRow(w, 10, 0.5));
  EXPECT_NEAR(w.FlueWidths[2], 0.575f, 1e-6);

  // Row 1 (segment 2): the first aisle.
  ASSERT_TRUE(ShiftRackRow(w, 2, 1.235));
  EXPECT_NEAR(w.AisleWidths[1], 4.335f, 1e-6);

  // A drag that snapped to 0 customises the aisle before row 3 at its present width.
  ASSERT_TRUE(ShiftRackRow(w, 6, 0.0));
  EXPECT_NEAR(w.AisleWidths[2], 3.1f, 1e-6);

  // Nothing before the row, a stale selection, a list that does not reach the number: nothing
  // is written and no list grows.
  const ProjectWindowState before = w;
  ProjectWindowState rackFirst = w;
  rackFirst.SegmentTable[1].Kind = 'R';
  EXPECT_FALSE(ShiftRackRow(rackFirst, 2, 0.5));
  EXPECT_FALSE(ShiftRackRow(w, 0, 0.5));
  EXPECT_FALSE(ShiftRackRow(w, 99, 0.5));
  w.AisleWidths.resize(1);
  EXPECT_FALSE(ShiftRackRow(w, 2, 0.5));
  EXPECT_EQ(w.AisleWidths.size(), 1u);
  EXPECT_EQ(w.FlueWidths, before.FlueWidths);
}

TEST_F(LayoutEditing, AdjustMenuOfEachKind) {
  auto aisle = AdjustMenuFor(w, 5);
  ASSERT_TRUE(aisle);
  EXPECT_EQ(aisle->items, (std::vector<AdjustItem>{{"Adjust Aisle 2 (3.100)", "AISLE"}}));
  EXPECT_NEAR(aisle->measurement, 3.1f, 1e-6);

  auto halfFlue = AdjustMenuFor(w, 7);
  ASSERT_TRUE(halfFlue);
  EXPECT_EQ(halfFlue->items, (std::vector<AdjustItem>{{"Adjust Flue 2 (0.075)", "FLUE"}}));

  // Rows 2 and 5 deleted (row 4 is not, here): delete the row clicked, restore 2 and 5 in order.
  w.RowDeleted[4] = false;
  w.RowDeleted[5] = true;
  w.RowDeleted[2] = true;
  auto row = AdjustMenuFor(w, 6);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->items, (std::vector<AdjustItem>{{"Delete Rack Row 3", "RACK"},
                                                 {"-", ""},
                                                 {"Restore Rack Row 2", " 2"},
                                                 {"Restore Rack Row 5", " 5"}}));
  EXPECT_EQ(row->measurement, 0.0f);
  w.RowDeleted.assign(6, false);
  EXPECT_EQ(AdjustMenuFor(w, 6)->items.size(), 1u);

  EXPECT_FALSE(AdjustMenuFor(w, 9));   // double-deep flue
  EXPECT_FALSE(AdjustMenuFor(w, 0));   // nothing selected
  EXPECT_FALSE(AdjustMenuFor(w, 11));  // beyond the layout
}

TEST_F(LayoutEditing, AdjustAnswersChangeOnlyWhatTheyName) {
  struct Case {
    const char* name;
    int16_t segment;
    float measurement;
    bool changes;
  };
  const Case cases[] = {
      {"aisle to 0", 5, 0.0f, true},     {"aisle kept", 5, -1.0f, false},   {"flue to 0.2", 3, 0.2f, true},
      {"half flue", 7, 0.1f, true},      {"delete row 3", 6, -1.0f, true},  {"restore row 4", 6, 4.0f, true},
      {"row: nothing", 6, 0.0f, false},  {"row: -2", 6, -2.0f, false},      {"restore 99", 6, 99.0f, false},
      {"restore 40000", 6, 40000.0f, false},                               {"DD flue", 9, 1.0f, false},
  };
  for (const Case& c : cases) {
    ProjectWindowState e = SmallLayout();
    EXPECT_EQ(ApplyAdjustAnswer(e, c.segment, c.measurement), c.changes) << c.name;
    // No list grows, whatever the answer.
    EXPECT_EQ(e.AisleWidths.size(), 3u) << c.name;
    EXPECT_EQ(e.FlueWidths.size(), 3u) << c.name;
    EXPECT_EQ(e.RowDeleted.size(), 6u) << c.name;
  }
  ProjectWindowState e = SmallLayout();
  ApplyAdjustAnswer(e, 5, 0.0f);
  EXPECT_EQ(e.AisleWidths[2], 0.0f);
  ApplyAdjustAnswer(e, 7, 0.1f);
  EXPECT_NEAR(e.FlueWidths[2], 0.1f, 1e-7);
  ApplyAdjustAnswer(e, 6, -1.0f);
  EXPECT_TRUE(e.RowDeleted[3]);
  // A restore answer names the row, whichever row was clicked.
  ApplyAdjustAnswer(e, 2, 4.0f);
  EXPECT_FALSE(e.RowDeleted[4]);
  EXPECT_TRUE(e.RowDeleted[3]);
}

TEST_F(LayoutEditing, TheDraggedRowsRectangle) {
  ProjectRecord record;
  ApplyBuiltInDefaultParams(record);
  using namespace ParamIndex;
  record.Params[AreaWidth] = 60;
  record.Params[AreaHeight] = 9;
  record.Params[FirstCrossAisle(0)] = 4;
  record.Params[LastCrossAisle(0)] = 3;
  record.Params[AreaRotated] = 0;
  const FrameValues frame{100, 500, 300, 900};
  const LayoutSegment row{3.1f, 4.2f, 1, 0, 0, 'R'};
  // The plan: from the first cross aisle to the last one, over the row's depth.
  EXPECT_EQ(RowRectangle(kPlanView, row, record, frame), (PictureRect{900, 6200, 610, 720}));
  // The end view: the row's depth over the area's height.
  EXPECT_EQ(RowRectangle(kEndView, row, record, frame), (PictureRect{810, 920, 300, 1200}));
  EXPECT_EQ(MovedAcrossDepth(kPlanView, PictureRect{900, 6200, 610, 720}, -50), (PictureRect{900, 6200, 560, 670}));
  EXPECT_EQ(MovedAcrossDepth(kEndView, PictureRect{810, 920, 300, 1200}, 25), (PictureRect{835, 945, 300, 1200}));
}

TEST_F(LayoutEditing, ScrollValueOfAPannedPicture) {
  EXPECT_EQ(ScrollValueFor(-600, 6000, 1000), 100);
  EXPECT_EQ(ScrollValueFor(15, 6000, 1000), -2);   // -2.5: halves to even
  EXPECT_EQ(ScrollValueFor(21, 6000, 1000), -4);   // -3.5
  EXPECT_EQ(ScrollValueFor(-7000, 6000, 1000), 1167);  // beyond the bar's range: the bar refuses it
  EXPECT_FALSE(ScrollValueFor(10, 0, 1000));
}

}  // namespace
}  // namespace bym
