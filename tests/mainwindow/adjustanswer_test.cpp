// The Adjust answer and the Tools commands' changes to a record, without a window.
#include "mainwindow/adjustanswer.h"

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "mainwindow/toolscommands.h"
#include "platform/runtime/numbers.h"
#include "records/builtindefaults.h"

namespace bym {
namespace {

class AdjustAnswer : public ::testing::Test {
protected:
  void SetUp() override { plat::SetNumberSeparators(".", ","); }
  void TearDown() override {
    plat::SetNumberSeparators("", "");
    ActiveMetric = false;
  }
};

TEST_F(AdjustAnswer, WidthBoxAnswers) {
  const struct {
    bool metric;
    const char* typed;
    float metres;
    bool refused;
  } cases[] = {
      {true, "2.5", 2.5f, false},
      {true, "0", 0.0f, false},          // a width of 0 is a width
      {true, "", -1.0f, false},          // empty (and Cancel): nothing changes
      {true, "   ", -1.0f, false},
      {true, "-1", -1.0f, false},        // the answer that means "no change"
      {true, "-0.5", -1.0f, true},       // any other negative width is refused
      {true, "abc", -1.0f, true},        // not a zero width
      {true, "2.5 m", -1.0f, true},
      {false, "10' 6\"", 3.2004f, false},
      {false, "8'", 2.4384f, false},
      {false, "6\"", 0.1524f, false},
      {false, "-1", -1.0f, true},        // -1 foot is a negative width
      {false, "3 1/2\"", -1.0f, true},   // would read as 31 inches
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    const WidthAnswer answer = ReadWidthAnswer(c.typed, "AISLE");
    EXPECT_NEAR(answer.measurement, c.metres, 1e-5) << c.typed;
    EXPECT_EQ(!answer.refusal.empty(), c.refused) << c.typed;
  }
  ActiveMetric = true;
  EXPECT_EQ(ReadWidthAnswer("x", "AISLE").refusal, "Please enter the new depth in metres, for example 3.100.");
  EXPECT_EQ(ReadWidthAnswer("-2", "AISLE").refusal, "The depth cannot be less than 0.");
  ActiveMetric = false;
  EXPECT_EQ(ReadWidthAnswer("x", "FLUE").refusal, "Please enter the new depth in feet and inches, for example 10' 6\".");
  // Under German the example has the decimal comma the boxes show lengths with.
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  EXPECT_EQ(ReadWidthAnswer("x", "AISLE").refusal, "Please enter the new depth in metres, for example 3,100.");
  EXPECT_NEAR(ReadWidthAnswer("3,100", "AISLE").measurement, 3.1, 1e-5);
}

// A width is held to the limits the parameters editor has for it: 0 to 5000 feet (1524 m) for an
// aisle (the racking aisle width), 0 to 72 inches (1.8288 m) for a flue (the end frame flue), each
// with the editor's 0.1 % beyond the limit taken as entered. A width further out is refused with
// the limit; it made the whole area unused.
TEST_F(AdjustAnswer, WidthsBeyondTheEditorsLimitsAreRefused) {
  const struct {
    bool metric;
    const char* kind;
    const char* typed;
    float metres;          // -1 when refused
    const char* refusal;   // "" when taken
  } cases[] = {
      {false, "AISLE", "99999999999'", -1, "The depth cannot be more than 5000'."},
      {false, "AISLE", "5006'", -1, "The depth cannot be more than 5000'."},
      {false, "AISLE", "5000'", 1524.0f, ""},
      {false, "AISLE", "0", 0.0f, ""},
      {true, "AISLE", "99999999999", -1, "The depth cannot be more than 1524.000."},
      {true, "AISLE", "1526", -1, "The depth cannot be more than 1524.000."},
      {true, "AISLE", "1525", 1525.0f, ""},  // within 0.1 % of the limit
      {true, "AISLE", "1524", 1524.0f, ""},
      {true, "AISLE", "-0.001", -1, "The depth cannot be less than 0."},
      {false, "FLUE", "6' 1\"", -1, "The depth cannot be more than 6'."},
      {false, "FLUE", "6'", 1.8288f, ""},
      {false, "FLUE", "0", 0.0f, ""},
      {true, "FLUE", "1.9", -1, "The depth cannot be more than 1.829."},
      {true, "FLUE", "1.83", 1.83f, ""},  // within 0.1 % of 1.8288
      {true, "FLUE", "1.8288", 1.8288f, ""},
      {true, "FLUE", "0", 0.0f, ""},
      {true, "FLUE", "-1", -1, ""},  // "no change" stays
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    const WidthAnswer answer = ReadWidthAnswer(c.typed, c.kind);
    EXPECT_EQ(answer.refusal, c.refusal) << c.typed << " " << c.kind;
    EXPECT_NEAR(answer.measurement, c.metres, 1e-5) << c.typed << " " << c.kind;
  }
}

TEST_F(AdjustAnswer, RackRowAnswers) {
  EXPECT_EQ(RackRowAnswer(0, "RACK"), -1.0f);
  EXPECT_EQ(RackRowAnswer(2, " 12"), 12.0f);  // "Restore Rack Row 12"
  EXPECT_EQ(RackRowAnswer(3, "5"), 5.0f);
}

TEST(ToolsOnTheRecord, RotatingSwapsTheAreaAndColumnsAndTwiceRestores) {
  using namespace ParamIndex;
  ProjectRecord record;
  ApplyBuiltInDefaultParams(record);
  record.Params[FirstColumnX] = 11;
  record.Params[ColumnSpacingY] = 7;
  record.Params[ColumnSizeX] = 0.3;
  const ProjectRecord before = record;

  RotateArea(record);
  EXPECT_EQ(record.Params[AreaWidth], 1200 * 0.0254);
  EXPECT_EQ(record.Params[AreaDepth], 2400 * 0.0254);
  EXPECT_EQ(record.Params[FirstColumnY], 11);
  EXPECT_EQ(record.Params[FirstColumnX], 300 * 0.0254);
  EXPECT_EQ(record.Params[ColumnSpacingX], 7);
  EXPECT_EQ(record.Params[ColumnSpacingY], 396 * 0.0254);
  EXPECT_EQ(record.Params[ColumnSizeY], 0.3);
  EXPECT_EQ(record.Params[ColumnSizeX], 8 * 0.0254);
  EXPECT_EQ(record.Params[AreaRotated], 1);
  // Nothing else moves: the cross aisles and first segments are by orientation already.
  for (int k = 0; k <= 100; ++k) {
    const bool swapped = k == AreaWidth || k == AreaDepth || k == FirstColumnX || k == FirstColumnY ||
                         k == ColumnSpacingX || k == ColumnSpacingY || k == ColumnSizeX || k == ColumnSizeY ||
                         k == AreaRotated;
    if (!swapped) { EXPECT_EQ(record.Params[k], before.Params[k]) << k; }
  }
  RotateArea(record);
  EXPECT_EQ(record.Params, before.Params);
}

TEST(ToolsOnTheRecord, ToggleSwitchesTheFirstSegmentOfThePresentOrientation) {
  using namespace ParamIndex;
  ProjectRecord record;
  ApplyBuiltInDefaultParams(record);
  ASSERT_EQ(record.Params[FirstSegment(0)], kRackFirst);
  ToggleFirstSegment(record);
  EXPECT_EQ(record.Params[FirstSegment(0)], kAisleFirst);
  ToggleFirstSegment(record);
  EXPECT_EQ(record.Params[FirstSegment(0)], kRackFirst);
  record.Params[FirstSegment(0)] = 0;  // anything but an aisle becomes an aisle
  ToggleFirstSegment(record);
  EXPECT_EQ(record.Params[FirstSegment(0)], kAisleFirst);
  // Rotated: the other element.
  record.Params[AreaRotated] = 1;
  ToggleFirstSegment(record);
  EXPECT_EQ(record.Params[FirstSegment(1)], kAisleFirst);
  EXPECT_EQ(record.Params[FirstSegment(0)], kAisleFirst);
}

}  // namespace
}  // namespace bym
