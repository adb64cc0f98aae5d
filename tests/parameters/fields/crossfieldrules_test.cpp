// The six cross-field rules: their order, their strictness at equality, their messages, and the
// beam increment rule's proposals in feet and inches and in metric.
#include "parameters/fields/crossfieldrules.h"

#include <gtest/gtest.h>

#include "tests/parameters/fields/fieldsfixture.h"

namespace bym::test {
namespace {

// A metric project whose boxes pass every rule: area 10 m wide and 8 m deep, 6 m high.
BoxTexts ValidMetricBoxes() {
  ProjectRecord record = DefaultRecord();
  ParameterForm form = FormOf(record, true);
  BoxTexts& t = form.Text;
  t[2] = "10.000";  // area width
  t[3] = "8.000";   // area depth
  t[4] = "6.000";   // area height
  t[11] = "2.700";  // beam length 1
  t[15] = "0.102";  // beam height
  t[16] = "0.100";  // frame width
  t[17] = "1.100";  // frame depth
  t[18] = "5.000";  // frame height
  t[19] = "0.200";  // frame flue
  t[22] = "1.372";  // load height
  t[23] = "0.127";  // lift-off
  t[25] = "1.000";  // first cross aisle
  t[26] = "1.000";  // last cross aisle
  t[27] = "1";      // intermediate cross aisles
  t[28] = "1.000";  // their width
  t[29] = "3.000";  // aisle width
  t[35] = "0.076";  // beam increment: 1.601 m is 63 inches, 21 increments of 3 inches
  return t;
}

TEST_F(FieldsTest, ValidBoxesBreakNoRule) { EXPECT_FALSE(FirstBrokenRule(ValidMetricBoxes())); }

// Each rule at equality passes and one millimetre beyond it fails, with its message.
TEST_F(FieldsTest, EachRuleFailsOnlyBeyondEquality) {
  struct Edge {
    int rule;
    int box;
    const char* equal;
    const char* beyond;
    const char* message;
  };
  const Edge edges[] = {
      {1, 18, "6.000", "6.001", "The racking end frames are higher than the area height"},
      {2, 29, "8.000", "8.001", "The racking aisle is wider than the area depth"},
      // 1 + 1 + 1 × 8 = 10 with one intermediate cross aisle 8 wide, the bays made small (below):
      // rule 5 fails at this edge too, but after rule 4.
      {4, 28, "8.000", "8.001", "The area width is less than the summ of the cross aisles"},
      // One intermediate cross aisle makes two runs: 1 + 1 + 1 + 2 × (2 × 0.1 + 2.7) = 8.8
      // against 10; a beam length of 3.3 makes it 10.
      {5, 11, "3.300", "3.301",
       "The area width is less than the sum of the cross aisles plus at least 1 rack bay in each run"},
      // 0.2 / 2 + 1.1 + 3 = 4.2 against 8: the aisle that makes it 8.
      {6, 29, "6.800", "6.801", "The area depth is less than 1 rack section plus 1 aisle"},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.rule);
    BoxTexts t = ValidMetricBoxes();
    if (e.rule == 4) {
      t[27] = "1";
      t[25] = "1.000";
      t[26] = "1.000";
      t[11] = "0.300";
      t[16] = "0.000";
    }
    t[static_cast<size_t>(e.box)] = e.equal;
    EXPECT_FALSE(FirstBrokenRule(t) && FirstBrokenRule(t)->rule == e.rule);
    t[static_cast<size_t>(e.box)] = e.beyond;
    const auto broken = FirstBrokenRule(t);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rule, e.rule);
    EXPECT_EQ(broken->message, e.message);
  }
}

TEST_F(FieldsTest, CrossAislesAddUpInTheirOwnUnitsAndRuleFiveWantsABayPerRun) {
  BoxTexts t = ValidMetricBoxes();
  t[11] = "2.800";  // a bay of 0.1 + 2.8 + 0.1 = 3
  // No intermediate cross aisles: rule 4 adds nothing for them (a width of 50 m would not fit),
  // and rule 5 still wants one bay: 1 + 1 + 3 = 5.
  t[27] = "0";
  t[28] = "50.000";
  t[2] = "5.000";
  EXPECT_FALSE(FirstBrokenRule(t));
  t[2] = "4.999";
  EXPECT_EQ(FirstBrokenRule(t)->rule, 5);
  // The sums are made the way the boxes read (single precision): 3.048 three times is 9.144.
  t = ValidMetricBoxes();
  t[25] = t[26] = t[28] = "3.048";
  t[27] = "1";
  t[2] = "9.144";
  t[11] = "0.300";
  t[16] = "0.000";
  const auto broken = FirstBrokenRule(t);
  EXPECT_TRUE(!broken || broken->rule != 4);
}

// Every run of a row holds at least one bay, a beam between two frames: n intermediate cross
// aisles with a width part a row into n + 1 runs, and cross aisles of no width part nothing.
// Worked by hand, first and last cross aisles 1 m, bays of 0.1 + 2.8 + 0.1 = 3 m:
//   none                    1 + 1          + 1 × 3 =  5
//   one of 1 m              1 + 1 + 1 × 1  + 2 × 3 =  9
//   three of 1 m            1 + 1 + 3 × 1  + 4 × 3 = 17
//   three of no width       1 + 1 + 3 × 0  + 1 × 3 =  5
// and in feet and inches (the project the check let through): first, last and one intermediate
// cross aisle of 10', beams of 12', frames of 3.5": 30' + 2 × (12' + 7") = 55' 2"; 42' 8" held
// one bay for the two runs and stood the second beyond the wall.
TEST_F(FieldsTest, RuleFiveWantsABayInEveryRun) {
  const struct {
    const char* what;
    bool metric;
    const char* count;
    const char* width;
    const char* area;
    bool passes;
  } cases[] = {
      {"none, just below", true, "0", "1.000", "4.990", false},
      {"none, just above", true, "0", "1.000", "5.010", true},
      {"one, just below", true, "1", "1.000", "8.990", false},
      {"one, just above", true, "1", "1.000", "9.010", true},
      {"three, just below", true, "3", "1.000", "16.990", false},
      {"three, just above", true, "3", "1.000", "17.010", true},
      {"three of no width, just below", true, "3", "0.000", "4.990", false},
      {"three of no width, just above", true, "3", "0.000", "5.010", true},
      {"the hall of 42' 8\"", false, "1", "10'", "42'8\"", false},
      {"an inch short of 55' 2\"", false, "1", "10'", "55'1\"", false},
      {"an inch beyond 55' 2\"", false, "1", "10'", "55'3\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxTexts t;
    if (c.metric) {
      t = ValidMetricBoxes();
      t[11] = "2.800";
    } else {
      // The built-in defaults in feet and inches pass every rule but the fifth here.
      t = FormOf(DefaultRecord(), false).Text;
      t[25] = t[26] = "10'";
      t[11] = "12'";
      t[16] = "3.5\"";
    }
    t[27] = c.count;
    t[28] = c.width;
    t[2] = c.area;
    const auto broken = FirstBrokenRule(t);
    if (c.passes) {
      EXPECT_FALSE(broken) << broken->message;
    } else {
      ASSERT_TRUE(broken);
      EXPECT_EQ(broken->rule, 5) << broken->message;
    }
  }
}

// The boxes hold the cross aisles of the orientation on show, the one laid out, and rule 5 holds
// the area width to them: the built-in defaults have one intermediate cross aisle as entered and
// none turned, so 40' holds the turned area (10' + 10' + 12' 7" = 32' 7") and not the area as
// entered (55' 2"), whichever width the other orientation would need.
TEST_F(FieldsTest, RuleFiveHoldsTheOrientationOnShow) {
  for (int r : {0, 1}) {
    SCOPED_TRACE(r);
    ProjectRecord record = DefaultRecord();
    record.Params[ParamIndex::AreaRotated] = r;
    BoxTexts t = FormOf(record, false).Text;
    t[2] = "40'";
    const auto broken = FirstBrokenRule(t);
    if (r == 1) {
      EXPECT_FALSE(broken) << broken->message;
    } else {
      ASSERT_TRUE(broken);
      EXPECT_EQ(broken->rule, 5);
    }
  }
}

TEST_F(FieldsTest, RulesAreAppliedInOrder) {
  BoxTexts t = ValidMetricBoxes();
  t[18] = "7.000";  // rule 1
  t[29] = "9.000";  // rule 2 and rule 6
  EXPECT_EQ(FirstBrokenRule(t)->rule, 1);
  t[18] = "5.000";
  EXPECT_EQ(FirstBrokenRule(t)->rule, 2);
}

TEST_F(FieldsTest, BeamIncrementsInFeetAndInches) {
  ActiveMetric = false;
  const float in = 0.0254f;
  // 54 + 5 + 4 = 63 inches, 21 increments of 3 inches.
  EXPECT_TRUE(CheckBeamIncrement(54 * in, 5 * in, 4 * in, 3 * in, false).passes);
  // 54 + 6 + 4 = 64: the next multiple is 66, so the lift-off to enter is 8 inches.
  const BeamIncrementCheck check = CheckBeamIncrement(54 * in, 6 * in, 4 * in, 3 * in, false);
  EXPECT_FALSE(check.passes);
  EXPECT_NEAR(check.proposedLiftOff, 8 * 0.0254, 1e-6);

  ProjectRecord record = DefaultRecord();
  BoxTexts t = FormOf(record, false).Text;
  t[23] = "6\"";
  const auto broken = FirstBrokenRule(t);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->rule, 3);
  EXPECT_EQ(broken->message,
            "The load height plus load liftoff plus load beam height is not in even multiples of the end frame load "
            "beam incriments\rAdjust the liftoff to 8\"");
  t[23] = "8\"";
  EXPECT_FALSE(FirstBrokenRule(t));
}

// A metric increment is tested and proposed in millimetres, the unit the boxes show: the lift-off
// proposed passes once entered, and a total that is an exact multiple of the increment passes.
TEST_F(FieldsTest, BeamIncrementsInMetric) {
  BoxTexts t = ValidMetricBoxes();
  t[22] = "1.200";
  t[23] = "0.100";
  t[15] = "0.100";
  t[35] = "0.075";  // 1.400 is not a multiple of 0.075 (nor is 55 inches one of 3)
  auto broken = FirstBrokenRule(t);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->rule, 3);
  EXPECT_EQ(broken->message.substr(broken->message.find('\r')), "\rAdjust the liftoff to 0.125");
  t[23] = "0.125";  // 1.425 = 19 × 0.075
  EXPECT_FALSE(FirstBrokenRule(t));
  // 1.2 + 0.075 + 0.075 = 1.35 = 18 × 0.075, although 53 inches is no multiple of 3.
  t[23] = "0.075";
  t[15] = "0.075";
  EXPECT_FALSE(FirstBrokenRule(t));
  // What passed in whole inches still passes: the built-in defaults shown in metric
  // (1.372 + 0.127 + 0.102 = 1.601 m, 63 inches; an increment of 0.076 m, 3 inches).
  EXPECT_FALSE(FirstBrokenRule(FormOf(DefaultRecord(), true).Text));
}

TEST_F(FieldsTest, ABrokenRuleIsShownTitledValidationError) {
  BoxTexts t = ValidMetricBoxes();
  EXPECT_FALSE(CheckCrossFieldRules(ReadBoxValues(t)));
  t[29] = "8.500";
  Dialogs().ExpectMessageBox(plat::vbOK, "The racking aisle is wider than the area depth");
  EXPECT_TRUE(CheckCrossFieldRules(ReadBoxValues(t)));
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "VALIDATION ERROR");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbOKOnly);
}

}  // namespace
}  // namespace bym::test
