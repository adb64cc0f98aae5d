#include "core/drawing/dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// Each case sets the unit system and the separators it runs under and puts them back after.
class Dimensions : public ::testing::Test {
protected:
  void SetUp() override { plat::SetNumberSeparators(".", ","); }
  void TearDown() override {
    plat::SetNumberSeparators("", "");
    ActiveMetric = false;
  }
};

struct ParseCase {
  bool metric;
  const char* tag;
  std::string text;
  float metres;
};

TEST_F(Dimensions, ParseReadsFeetInchesAndPlainNumbers) {
  const ParseCase cases[] = {
      {false, "DIM", "10'6\"", 3.2004f},
      {false, "DIM", "6\"", 0.1524f},
      {false, "DIM", "10", 3.048f},          // a bare number is feet
      {false, "DIM", "10'6", 4.8768f},       // the trailing 6 has no mark: feet
      {false, "DIM", "3 1/2\"", 31 * 0.0254f},  // blanks skipped, reading stops at "/"
      {false, "DIM", "", 0},
      {false, "DIM", "  10' 6\"  ", 3.2004f},
      {false, "DIM", "-1' -6\"", -0.4572f},
      {false, "DIM", "abc", 0},
      {false, "dim", "10'6\"", 10},          // the tag is compared case-sensitively
      {false, "QTY", "10'6\"", 10},
      {true, "DIM", "10'6\"", 10},
      {true, "DIM", " 3.2", 3.2f},
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    EXPECT_NEAR(ParseDimension(c.tag, c.text), c.metres, 1e-6) << c.tag << " " << c.text << " metric " << c.metric;
  }
}

// What the width box takes: text that reads as a length, not whatever ParseDimension would
// turn into a number.
TEST_F(Dimensions, DimensionTextIsOneNumberOrFeetAndInches) {
  const struct {
    bool metric;
    const char* text;
    bool reads;
  } cases[] = {
      {true, "3.2", true},        {true, " 0 ", true},       {true, "-1", true},       {true, ".5", true},
      {true, "3.", true},         {true, "", false},         {true, "abc", false},     {true, "3.2m", false},
      {true, "1.2.3", false},     {true, "2,5", false},      {true, "10'6\"", false},  {true, "-", false},
      {false, "10'6\"", true},    {false, "10' 6\"", true},  {false, "6\"", true},     {false, "10", true},
      {false, "8'", true},        {false, "10'6", true},     {false, "-1' -6\"", true}, {false, "7' 11.5\"", true},
      {false, "3 1/2\"", false},  {false, "'", false},       {false, "10'x", false},   {false, "ten feet", false},
      {false, "  ", false},
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    EXPECT_EQ(IsDimensionText("DIM", c.text), c.reads) << c.text << " metric " << c.metric;
  }
  // Under a comma locale the comma is the decimal point, and the point still reads.
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  EXPECT_TRUE(IsDimensionText("DIM", "2,5"));
  EXPECT_TRUE(IsDimensionText("DIM", "2.5"));
  EXPECT_FALSE(IsDimensionText("DIM", "2,5.1"));
  // Everything FormatDimension writes reads as a dimension.
  for (const bool metric : {true, false}) {
    ActiveMetric = metric;
    for (double v = 0.0137; v < 60; v += 1.731) EXPECT_TRUE(IsDimensionText("DIM", FormatDimension(v, false, false))) << v;
  }
}

// What the parameters editor's length boxes take: whatever ParseDimension reads to the end, as
// they have always read it, but no text it would leave unread.
TEST_F(Dimensions, ReadToTheEndIsWhatTheBoxesHaveAlwaysRead) {
  const struct {
    bool metric;
    const char* text;
    bool reads;
  } cases[] = {
      {true, "3.2", true},       {true, " 3 500 ", true},   {true, "1e3", true},       {true, "-1", true},
      {true, "4 mm", false},     {true, "3 500 mm", false}, {true, "2.5m", false},     {true, "2,5", false},
      {true, "abc", false},      {true, "", false},         {true, "-", false},        {true, "10'", false},
      {false, "10' 6\"", true},  {false, "10 6\"", true},   {false, "6\" 10'", true},  {false, " 10 ' 6 \" ", true},
      {false, "10", true},       {false, "10 ft", false},   {false, "6 in", false},    {false, "4 mm", false},
      {false, "3 1/2\"", false}, {false, "10' 6\" x", false}, {false, "'", false},   {false, "10''", false},
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    EXPECT_EQ(ReadsWholeAsDimension("DIM", c.text), c.reads) << c.text << " metric " << c.metric;
  }
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  EXPECT_TRUE(ReadsWholeAsDimension("DIM", "2,5"));
  EXPECT_FALSE(ReadsWholeAsDimension("DIM", "2,5 m"));
}

struct FormatCase {
  bool metric;
  double value;
  bool isArea;
  bool coarse;
  std::string text;
};

TEST_F(Dimensions, FormatWritesBothUnitSystems) {
  const FormatCase cases[] = {
      {false, 3.2004, false, false, "10' 6\""},
      {false, 3.048, false, false, "10'"},   // the feet text's trailing blank is trimmed
      {false, 0.1524, false, false, "6\""},
      {false, 0.0127, false, false, "0.5\""},
      {false, 0.0127, false, true, ""},      // half an inch rounds to 0 when coarse
      {false, 0, false, false, ""},
      {false, 0.3044952, false, false, "1'"},  // 11.988 inches carry into the feet
      {false, -0.4572, false, false, "-1' -6\""},
      {false, 3.21818, false, false, "10' 6.7\""},
      {false, 3.21818, false, true, "10' 7\""},
      {false, 100, true, true, "1076.4 Ft \u00B2"},
      {false, 100, true, false, "1076.39 Ft \u00B2"},
      {true, 100, true, true, "100.00 M \u00B2"},
      {true, 100, true, false, "100.000 M \u00B2"},
      {true, 3.2004, false, true, "3.20"},
      {true, 3.2004, false, false, "3.200"},
      {true, 0.0005, false, false, "0.001"},  // the pattern rounds halves away from zero
      {true, -1.5, false, true, "-1.50"},
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    EXPECT_EQ(FormatDimension(c.value, c.isArea, c.coarse), c.text)
        << c.value << " area " << c.isArea << " coarse " << c.coarse << " metric " << c.metric;
  }
}

TEST_F(Dimensions, MetricFormatUsesTheSystemSeparator) {
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  EXPECT_EQ(FormatDimension(3.2004, false, false), "3,200");
  EXPECT_EQ(FormatDimension(100, true, true), "100,00 M \u00B2");
  ActiveMetric = false;
  EXPECT_EQ(FormatDimension(3.2131, false, false), "10' 6,5\"");
}

// The example in the messages that refuse a length is written as the boxes write a length, with
// the user's decimal mark, and typed as shown it is taken; feet and inches have no decimal mark.
TEST_F(Dimensions, HowToTypeALengthWritesTheExampleAsTheBoxesDo) {
  struct Case {
    const char* decimal;
    const char* thousands;
    bool metric;
    const char* how;
    float metres;
  };
  const Case cases[] = {
      {".", ",", true, "in metres, for example 3.100", 3.1f},
      {",", ".", true, "in metres, for example 3,100", 3.1f},
      {",", "\u202F", true, "in metres, for example 3,100", 3.1f},
      {".", ",", false, "in feet and inches, for example 10' 6\"", 3.2004f},
      {",", ".", false, "in feet and inches, for example 10' 6\"", 3.2004f},
  };
  for (const Case& c : cases) {
    plat::SetNumberSeparators(c.decimal, c.thousands);
    ActiveMetric = c.metric;
    const std::string how = HowToTypeALength();
    EXPECT_EQ(how, c.how);
    const std::string example = how.substr(how.rfind("example ") + 8);
    EXPECT_TRUE(ReadsWholeAsDimension("DIM", example)) << example;
    EXPECT_FLOAT_EQ(ParseDimension("DIM", example), c.metres) << example;
  }
}

struct ScaleCase {
  bool metric;
  double drawScale;
  std::string caption;
};

TEST_F(Dimensions, ScaleCaptions) {
  const auto ratio = [](double n) { return 1440 * 39.3700787 / n; };
  const ScaleCase cases[] = {
      {true, 566.92913328, "1 mm = 100 mm"},
      {true, ratio(50), "1 mm = 50 mm"},
      {false, ratio(48), "1/4\" = 1'  (1 : 48)"},
      {false, ratio(24), "1/2\" = 1'  (1 : 24)"},
      {false, ratio(96), "1/8\" = 1'  (1 : 96)"},
      {false, ratio(192), "1/16\" = 1'  (1 : 192)"},
      {false, ratio(120), "1\" = 10'  (1 : 120)"},
      {false, ratio(100), "1\" = 8.33'  (1 : 100)"},
  };
  for (const auto& c : cases) {
    ActiveMetric = c.metric;
    EXPECT_EQ(GetScaleCaption(c.drawScale), c.caption) << c.drawScale;
  }
}

TEST_F(Dimensions, AbsurdInputGoesToTheCaller) {
  for (const bool metric : {true, false}) {
    ActiveMetric = metric;
    try {
      GetScaleCaption(0);
      ADD_FAILURE() << "a scale of 0 must raise";
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), plat::errDivisionByZero);
    }
  }
  ActiveMetric = false;
  EXPECT_THROW(FormatDimension(1e300, false, false), plat::RuntimeError);
  EXPECT_THROW(FormatDimension(std::nan(""), false, false), plat::RuntimeError);
}

// Whatever FormatDimension writes reads back through ParseDimension as the value it stands for,
// to the precision it was written with, whatever the decimal separator.
TEST_F(Dimensions, FormattedValuesReadBack) {
  struct Locale {
    const char* decimal;
    const char* thousands;
  };
  for (const Locale locale : {Locale{".", ","}, Locale{",", "."}, Locale{",", " "}}) {
    plat::SetNumberSeparators(locale.decimal, locale.thousands);
    for (const bool metric : {true, false}) {
      ActiveMetric = metric;
      for (const bool coarse : {false, true}) {
        // Half of the last digit written, plus the single-precision reading.
        const double tolerance = metric ? (coarse ? 0.005 : 0.0005) : (coarse ? 0.0127 : 0.00127);
        for (double v = -45.7; v < 120; v += 0.3217) {
          const std::string text = FormatDimension(v, false, coarse);
          EXPECT_NEAR(ParseDimension("DIM", text), v, tolerance + 1e-5 * std::fabs(v))
              << "'" << text << "' separator " << locale.decimal << " metric " << metric;
        }
        const std::string area = FormatDimension(52.25, true, coarse);
        const double areaValue = metric ? 52.25 : 52.25 * 10.7639104;
        EXPECT_NEAR(ParseDimension("AREA", area), areaValue, coarse ? 0.05 : 0.005) << area;
      }
    }
  }
}

TEST_F(Dimensions, PointStillReadsUnderACommaLocale) {
  plat::SetNumberSeparators(",", ".");
  ActiveMetric = true;
  EXPECT_FLOAT_EQ(ParseDimension("DIM", "2.5"), 2.5f);
  EXPECT_FLOAT_EQ(ParseDimension("DIM", "2,5"), 2.5f);
  ActiveMetric = false;
  EXPECT_FLOAT_EQ(ParseDimension("DIM", "1'6,5\""), 18.5f * 0.0254f);
  // With "." as the separator a comma still ends the number, as it always did.
  plat::SetNumberSeparators(".", ",");
  ActiveMetric = true;
  EXPECT_FLOAT_EQ(ParseDimension("DIM", "2,5"), 2.0f);
}

}  // namespace
}  // namespace bym
