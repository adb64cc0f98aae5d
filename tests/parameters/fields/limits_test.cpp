// The limits of the parameter boxes: the table as the editor's designer gave it, the check with
// its messages and its 0.1 % tolerance, and the values the layout engine cannot work with.
#include "parameters/fields/limitstable.h"

#include <gtest/gtest.h>

#include "parameters/fields/parameterfields.h"
#include "platform/runtime/numbers.h"
#include "tests/parameters/fields/fieldsfixture.h"

namespace bym::test {
namespace {

struct LimitRow {
  int box;
  const char* label;
  double minimum;  // metres (a number for box 27)
  double maximum;
};

// From the editor's box table, in metres as given there (inch and foot forms worked out by hand).
const LimitRow kLimitRows[] = {
    {2, "Area width", 3, 1524},
    {3, "Area depth", 3, 1524},
    {4, "Height (under steel)", 1, 18.288},
    {5, "Width to first column center line", 0, 1524},
    {6, "Depth to first column center line", 0, 1524},
    {7, "Column spacing (width)", 1.5, 1524},
    {8, "Column spacing (depth) cl-cl", 1.5, 1524},
    {9, "Column size (width)", 0.0254, 3.048},
    {10, "Column size (depth)", 0.0254, 3.048},
    {11, "Load beam length (1)", 0.3048, 6.096},
    {12, "Load beam length (2)", 0, 6.096},
    {13, "Load beam length (3)", 0, 6.096},
    {14, "First beam height (top)", 0, 30.48},
    {15, "Load beam height", 0.00635, 0.3048},
    {16, "End frame width", 0.00635, 0.3048},
    {17, "End frame depth", 0.3048, 1.8288},
    {18, "End frame height", 1, 30.48},
    {19, "End frame flue", 0, 1.8288},
    {20, "Load width ", 0.3048, 3.048},
    {21, "Load depth (stringer)", 0.3048, 3.048},
    {22, "Default load height", 0.3048, 3.048},
    {23, "Lift off space required", 0, 1.524},
    {24, "Load front overhang", 0, 0.6096},
    {25, "First cross-aisle width", 0, 1524},
    {26, "Last cross-aisle width", 0, 1524},
    {27, "No. of intermediate cross-aisles", 0, 999},
    {28, "Intermediate cross-aisle width", 0, 1524},
    {29, "Racking aisle width (rack to rack)", 0, 1524},
    {30, "Double Deep Racking Flue", 0, 0.6096},
    {31, "Pallet height", 0, 0.3048},
    {32, "Width Grid Size ", 0.0254, 3.6576},
    {33, "Depth Grid Size ", 0.0254, 3.6576},
    {34, "Height Grid Size ", 0.0254, 3.6576},
    {35, "Beam Incriments", 0.0254, 0.6096},
    {36, "Load beam depth", 0.00635, 0.3048},
};

TEST(ParameterLimits, EveryBoxHasTheLimitsAndLabelOfItsTable) {
  const LimitsTable table = InitializeLimits();
  for (const LimitRow& row : kLimitRows) {
    SCOPED_TRACE(row.box);
    EXPECT_STREQ(FieldOf(row.box).label, row.label);
    EXPECT_NEAR(table[static_cast<size_t>(row.box)].MinValue, row.minimum, 1e-12);
    EXPECT_NEAR(table[static_cast<size_t>(row.box)].MaxValue, row.maximum, 1e-12);
  }
  // The twenty level boxes take the default load height's limits and are titled by level.
  for (int level = 1; level <= 20; ++level) {
    const size_t box = static_cast<size_t>(36 + level);
    EXPECT_EQ(FieldOf(36 + level).label, std::to_string(level));
    EXPECT_EQ(table[box].MinValue, table[22].MinValue);
    EXPECT_EQ(table[box].MaxValue, table[22].MaxValue);
  }
  // Only the entries of the boxes are set.
  for (size_t i : {0u, 1u, 57u, 64u, 100u}) {
    EXPECT_EQ(table[i].MinValue, 0) << i;
    EXPECT_EQ(table[i].MaxValue, 0) << i;
  }
  EXPECT_EQ(FieldOf(27).tag, kCountTag);
  EXPECT_EQ(FieldOf(0).tag, "");
  EXPECT_EQ(FieldOf(2).tag, kLengthTag);
}

struct CheckCase {
  const char* name;
  bool metric;
  int box;
  const char* typed;
  const char* shown;      // the box afterwards
  bool outOfRange;
  const char* message;    // "" when none
};

constexpr const char* kTypeMetres = "Please enter the length in metres, for example 3.100.";
constexpr const char* kTypeFeet = "Please enter the length in feet and inches, for example 10' 6\".";

const CheckCase kCheckCases[] = {
    {"just under the minimum within 0.1 %", true, 2, "2.998", "2.998", false, ""},
    {"under the minimum", true, 2, "2.996", "3.000", true, "Invalid value. The Minimum is 3.000"},
    {"just over the maximum within 0.1 %", true, 29, "1525", "1525.000", false, ""},
    {"over the maximum", true, 29, "1526.6", "1524.000", true, "Invalid value. The Maximum is 1524.000"},
    {"a count rounded", true, 27, "2.6", "3", false, ""},
    {"a count over its maximum", true, 27, "1000", "999", true, "Invalid value. The Maximum is 999"},
    {"a count under its minimum", true, 27, "-1", "0", true, "Invalid value. The Minimum is 0"},
    {"a level box", true, 43, "5", "3.048", true, "Invalid value. The Maximum is 3.048"},
    {"no number, minimum above 0", true, 17, "", "0.305", true, "Invalid value. The Minimum is 0.305"},
    {"letters alone are refused as typed", true, 17, "deep", "deep", true, kTypeMetres},
    {"no number, minimum 0", true, 23, "", "0.000", false, ""},
    {"a bare number is feet", false, 23, "6", "5'", true, "Invalid value. The Maximum is 5'"},
    {"zero shows as nothing", false, 23, "-1\"", "", true, "Invalid value. The Minimum is "},
    {"feet and inches in range", false, 2, "10' 6\"", "10' 6\"", false, ""},
    {"too large to read", true, 2, "1e40", "1524.000", true, "Invalid value. The Maximum is 1524.000"},
    {"too small to read", true, 5, "-1e40", "0.000", true, "Invalid value. The Minimum is 0.000"},
    {"too large in feet", false, 4, "1e39'", "60'", true, "Invalid value. The Maximum is 60'"},
    // A unit word, a fraction or any other text the box does not read is refused as typed;
    // what it reads (blanks within a number, marks in any order, exponents) reads as before.
    {"millimetres in a metric box", true, 2, "4 mm", "4 mm", true, kTypeMetres},
    {"millimetres with a blank in the number", true, 2, "3 500 mm", "3 500 mm", true, kTypeMetres},
    {"metres written after the number", true, 29, "2.5m", "2.5m", true, kTypeMetres},
    {"a comma where the point is", true, 29, "2,5", "2,5", true, kTypeMetres},
    {"a blank within a metric number", true, 29, "3 500", "1524.000", true, "Invalid value. The Maximum is 1524.000"},
    {"an exponent", true, 29, "1e3", "1000.000", false, ""},
    {"feet written out", false, 29, "10 ft", "10 ft", true, kTypeFeet},
    {"inches written out", false, 23, "6 in", "6 in", true, kTypeFeet},
    {"millimetres in an imperial box", false, 29, "4 mm", "4 mm", true, kTypeFeet},
    {"a fraction of an inch", false, 15, "3 1/2\"", "3 1/2\"", true, kTypeFeet},
    {"letters after the inches", false, 29, "10' 6\" wide", "10' 6\" wide", true, kTypeFeet},
    {"a blank within a number of inches", false, 29, "10 6\"", "8' 10\"", false, ""},
    {"inches before feet", false, 29, "6\" 10'", "10' 6\"", false, ""},
    {"blanks around the marks", false, 29, " 10 ' 6 \" ", "10' 6\"", false, ""},
};

class CheckLimitsTest : public FieldsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckLimitsTest, ClampsRewritesAndTells) {
  const CheckCase& c = GetParam();
  ActiveMetric = c.metric;
  const LimitsTable limits = InitializeLimits();
  if (*c.message) Dialogs().ExpectMessageBox(plat::vbOK, c.message);
  std::string text = c.typed;
  EXPECT_EQ(CheckLimits(limits, c.box, text), c.outOfRange);
  EXPECT_EQ(text, c.shown);
  if (*c.message) {
    ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
    const plat::MessageBoxCall& box = Dialogs().messageBoxes()[0];
    EXPECT_EQ(box.prompt, c.message);
    EXPECT_EQ(box.title, FieldOf(c.box).label);
    EXPECT_EQ(box.style, plat::vbOKOnly);
  } else {
    EXPECT_TRUE(Dialogs().messageBoxes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckLimitsTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

// Under German the boxes read and write lengths with a decimal comma ("7,5" shows as "7,500"), and
// the message that refuses a length gives its example so.
TEST_F(FieldsTest, TheRefusalsExampleHasTheUsersDecimalMark) {
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  const LimitsTable limits = InitializeLimits();
  std::string text = "7,5";
  EXPECT_FALSE(CheckLimits(limits, 29, text));
  EXPECT_EQ(text, "7,500");
  Dialogs().ExpectMessageBox(plat::vbOK, "Please enter the length in metres, for example 3,100.");
  text = "4 mm";
  EXPECT_TRUE(CheckLimits(limits, 29, text));
  EXPECT_EQ(text, "4 mm");
  ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(Dialogs().messageBoxes()[0].title, FieldOf(29).label);
  plat::SetNumberSeparators("", "");
}

TEST_F(FieldsTest, NamesAreNeverChecked) {
  const LimitsTable limits = InitializeLimits();
  for (int box : {0, 1}) {
    std::string text = "  anything at all, 1e40 ";
    EXPECT_FALSE(CheckLimits(limits, box, text));
    EXPECT_EQ(text, "  anything at all, 1e40 ");
  }
}

// The layout engine refuses a zero or negative frame width or depth, column spacing and load
// width (it would divide by zero or never end its loops), and the views need grid sizes above
// zero: each such box refuses 0 and below with its own message, before the engine sees it.
TEST_F(FieldsTest, ValuesTheEngineRefusesAreRaisedWithTheBoxesMessage) {
  const LimitsTable limits = InitializeLimits();
  for (bool metric : {true, false}) {
    ActiveMetric = metric;
    for (int box : {4, 7, 8, 9, 10, 11, 16, 17, 18, 20, 21, 22, 32, 33, 34, 35, 37}) {
      for (const char* typed : {"0", "-2", ""}) {
        SCOPED_TRACE(std::to_string(box) + " " + typed);
        Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is ");
        std::string text = typed;
        EXPECT_TRUE(CheckLimits(limits, box, text));
        EXPECT_EQ(Dialogs().messageBoxes().back().title, FieldOf(box).label);
        EXPECT_GT(ReadBoxValue(kLengthTag, text), 0);
      }
    }
  }
}

// A limit the box cannot show exactly is shown, and put into the box, rounded onto the box's
// precision towards the inside: up for a minimum, down for a maximum. Worked by hand: a quarter
// inch (6.35 mm) is 0.007 in metric and 0.3" in feet and inches, an inch (25.4 mm) 0.026; 72"
// (1.8288 m) is 1.828, 144" (3.6576 m) 3.657 and 12" (0.3048 m) 0.304.
TEST_F(FieldsTest, ALimitIsShownAsTheBoxCanHoldIt) {
  const LimitsTable limits = InitializeLimits();
  const struct {
    bool metric;
    int box;
    const char* typed;
    const char* message;
    const char* shown;
  } cases[] = {
      {true, 16, "0.001", "Invalid value. The Minimum is 0.007", "0.007"},   // end frame width
      {true, 15, "0", "Invalid value. The Minimum is 0.007", "0.007"},       // load beam height
      {true, 36, "0.006", "Invalid value. The Minimum is 0.007", "0.007"},   // load beam depth
      {true, 9, "0.01", "Invalid value. The Minimum is 0.026", "0.026"},     // column size
      {true, 35, "0.025", "Invalid value. The Minimum is 0.026", "0.026"},   // beam increments
      {false, 16, "0.1\"", "Invalid value. The Minimum is 0.3\"", "0.3\""},
      {false, 15, "0.2\"", "Invalid value. The Minimum is 0.3\"", "0.3\""},
      {true, 17, "2", "Invalid value. The Maximum is 1.828", "1.828"},       // end frame depth
      {true, 32, "4", "Invalid value. The Maximum is 3.657", "3.657"},       // width grid size
      {true, 16, "0.5", "Invalid value. The Maximum is 0.304", "0.304"},
      // Limits the box shows exactly stay as they are.
      {true, 2, "1", "Invalid value. The Minimum is 3.000", "3.000"},
      {false, 17, "6'1\"", "Invalid value. The Maximum is 6'", "6'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
    ActiveMetric = c.metric;
    Dialogs().ExpectMessageBox(plat::vbOK, c.message);
    std::string text = c.typed;
    EXPECT_TRUE(CheckLimits(limits, c.box, text));
    EXPECT_EQ(Dialogs().messageBoxes().back().prompt, c.message);
    EXPECT_EQ(text, c.shown);
    EXPECT_FALSE(CheckLimits(limits, c.box, text));
    EXPECT_EQ(text, c.shown);
  }
  EXPECT_EQ(Dialogs().pending(), 0u);
}

// Whatever limit a box refuses a value with, what it then shows passes the same check, in both
// unit systems: OK and Apply never refuse what the editor put there itself.
TEST_F(FieldsTest, EveryLimitShownIsAccepted) {
  const LimitsTable limits = InitializeLimits();
  for (bool metric : {true, false}) {
    ActiveMetric = metric;
    for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
      for (const char* typed : {"-1", "99999"}) {
        SCOPED_TRACE(std::to_string(box) + (metric ? " metric " : " feet ") + typed);
        Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The ");
        std::string text = typed;
        ASSERT_TRUE(CheckLimits(limits, box, text));
        const std::string shown = text;
        EXPECT_EQ(Dialogs().messageBoxes().back().prompt.substr(Dialogs().messageBoxes().back().prompt.find(" is ") + 4),
                  shown);
        EXPECT_FALSE(CheckLimits(limits, box, text));
        EXPECT_EQ(text, shown);
      }
    }
  }
  EXPECT_EQ(Dialogs().pending(), 0u);
}

TEST_F(FieldsTest, ArrowKeysStepWithoutTheLimits) {
  struct Step {
    bool metric;
    int box;
    const char* text;
    bool up;
    const char* result;
  };
  const Step steps[] = {
      {true, 2, "2.400", true, "2.401"},
      {true, 2, "2.400", false, "2.399"},
      {false, 2, "8' 4\"", true, "8' 5\""},
      {false, 2, "8' 11\"", true, "9'"},
      {true, 27, "1", true, "2"},
      {true, 27, "0", false, "-1"},
      {true, 23, "0.000", false, "-0.001"},
      {false, 23, "", false, "-1\""},
      {true, 2, "1524.000", true, "1524.001"},
  };
  for (const Step& s : steps) {
    ActiveMetric = s.metric;
    EXPECT_EQ(StepBoxText(FieldOf(s.box).tag, s.text, s.up), s.result) << s.text;
  }
}

}  // namespace
}  // namespace bym::test
