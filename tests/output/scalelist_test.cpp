// The scales the print output set-up offers, for each paper the program names (letter, legal,
// A4, A3, A5), upright and turned, in metric and in feet and inches: a 60 m by 30 m drawing with
// offsets of 90 twips and 720 twips of dimension room on a printer with 0.25 in margins. The
// expected figures were worked from the set-up's rules with single precision emulated, outside
// this program.
#include <gtest/gtest.h>

#include <string>

#include "core/modulestate.h"
#include "output/scalelist.h"
#include "platform/drawing/printersetup.h"

namespace bym {
namespace {

struct PageCase {
  bool metric;
  const char* paper;
  bool landscape;
  float pageWidth, pageHeight;  // the preview box fitted to the page, whole screen pixels
  float ratio;
  const char* fitNumber;  // N of the fit-to-page scale, offered first
  const char* firstStandard;
  const char* minimum;
  size_t rows;
};

const PageCase kPages[] = {
    {true, "Letter", false, 2760, 3615, 0.2390872985124588f, "317", "350", "317", 15},
    {true, "Letter", true, 4740, 3615, 0.3138020932674408f, "238", "250", "238", 17},
    {true, "Legal", false, 2145, 3615, 0.18595679104328156f, "317", "350", "317", 15},
    {true, "Legal", true, 6105, 3615, 0.3138020932674408f, "182", "200", "182", 18},
    {true, "A4", false, 2505, 3615, 0.22428341209888458f, "328", "350", "328", 15},
    {true, "A4", true, 5205, 3615, 0.32317182421684265f, "222", "250", "222", 17},
    {true, "A3", false, 2520, 3615, 0.15655450522899628f, "223", "250", "223", 17},
    {true, "A3", true, 5175, 3615, 0.22428341209888458f, "153", "200", "153", 18},
    {true, "A5", false, 2475, 3615, 0.32317182421684265f, "497", "500", "497", 12},
    {true, "A5", true, 5265, 3615, 0.4712553918361664f, "328", "350", "328", 15},
    {false, "Letter", false, 2760, 3615, 0.2390872985124588f, "317", "360", "317", 16},
    {false, "Letter", true, 4740, 3615, 0.3138020932674408f, "238", "240", "238", 18},
    {false, "Legal", false, 2145, 3615, 0.18595679104328156f, "317", "360", "317", 16},
    {false, "Legal", true, 6105, 3615, 0.3138020932674408f, "182", "240", "182", 18},
    {false, "A4", false, 2505, 3615, 0.22428341209888458f, "328", "360", "328", 16},
    {false, "A4", true, 5205, 3615, 0.32317182421684265f, "222", "240", "222", 18},
    {false, "A3", false, 2520, 3615, 0.15655450522899628f, "223", "240", "223", 18},
    {false, "A3", true, 5175, 3615, 0.22428341209888458f, "153", "180", "153", 19},
    {false, "A5", false, 2475, 3615, 0.32317182421684265f, "497", "540", "497", 13},
    {false, "A5", true, 5265, 3615, 0.4712553918361664f, "328", "360", "328", 16},
};

int16_t PaperCode(const std::string& name) {
  if (name == "Letter") return plat::vbPRPSLetter;
  if (name == "Legal") return plat::vbPRPSLegal;
  if (name == "A4") return plat::vbPRPSA4;
  if (name == "A3") return plat::vbPRPSA3;
  return plat::vbPRPSA5;
}

ScaleListInput Drawing(const PageCase& c) {
  ScaleListInput in;
  in.PageWidth = c.pageWidth;
  in.PageHeight = c.pageHeight;
  in.PreviewRatio = c.ratio;
  in.Xoffset = 90;
  in.Yoffset = 90;
  in.DimHeight = 720;
  in.AreaWidth = 60;
  in.AreaDepth = 30;
  return in;
}

class ScaleLists : public ::testing::TestWithParam<PageCase> {
protected:
  void SetUp() override { ActiveMetric = GetParam().metric; }
  void TearDown() override { ActiveMetric = true; }
};

TEST_P(ScaleLists, FitToPageFirstThenTheStandardScalesThatFit) {
  const PageCase& c = GetParam();
  const plat::PaperTwips paper = plat::PaperSizeTwips(PaperCode(c.paper));
  const float width = (c.landscape ? paper.height : paper.width) - 720;
  const float height = (c.landscape ? paper.width : paper.height) - 720;
  EXPECT_FLOAT_EQ(PreviewRatioFor(kPreviewWidth, kPreviewHeight, width, height), c.ratio);

  const ScaleList list = BuildScales(Drawing(c));
  ASSERT_EQ(list.Rows.size(), c.rows);
  EXPECT_EQ(list.Rows[0].Number, c.fitNumber);
  EXPECT_EQ(list.Rows[1].Number, c.firstStandard);
  EXPECT_EQ(list.Rows.back().Number, c.metric ? "1000" : "1200");
  EXPECT_EQ(list.MinimumScale, c.minimum);
  EXPECT_EQ(list.PrintScaleFactor, list.Rows[0].ScaleFactor);
  EXPECT_EQ(list.DefaultCaption, list.Rows[0].Caption);
  // In increasing N after the fit-to-page scale, and only standard numbers.
  const std::vector<int> standard = StandardScaleNumbers(c.metric);
  for (size_t k = 1; k < list.Rows.size(); ++k) {
    const int n = std::stoi(list.Rows[k].Number);
    EXPECT_NE(std::find(standard.begin(), standard.end(), n), standard.end()) << n;
    if (k > 1) {
      EXPECT_GT(n, std::stoi(list.Rows[k - 1].Number));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, ScaleLists, ::testing::ValuesIn(kPages), [](const auto& info) {
  return std::string(info.param.metric ? "Metric" : "FeetInches") + info.param.paper +
         (info.param.landscape ? "Landscape" : "Portrait");
});

TEST(ScaleRows, CaptionsAndPrintedSizesInBothUnitSystems) {
  // Letter upright: 1:350 draws 60 m as 171.43 mm and 30 m as 85.71 mm, plus 810 twips
  // (14.29 mm) of offset and dimension room.
  ActiveMetric = true;
  ScaleList list = BuildScales(Drawing(kPages[0]));
  EXPECT_EQ(list.Rows[1].Caption, "1 mm = 350 mm");
  EXPECT_EQ(list.Rows[1].PrintWidth, "185.72");
  EXPECT_EQ(list.Rows[1].PrintHeight, "100.00");
  // In feet and inches one inch to 30 feet: 60 m (196.85 ft) is 6.56 in, plus 0.56 in.
  ActiveMetric = false;
  list = BuildScales(Drawing(kPages[10]));
  EXPECT_EQ(list.Rows[1].Caption, "1\" = 30'  (1 : 360)");
  EXPECT_EQ(list.Rows[1].PrintWidth, "7.12");
  EXPECT_EQ(list.Rows[1].PrintHeight, "3.84");
  ActiveMetric = true;
}

TEST(ScaleRows, OffsetsBeyondThePageLeaveNoScale) {
  ScaleListInput in = Drawing(kPages[0]);
  in.Xoffset = 20000;
  const ScaleList list = BuildScales(in);
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_EQ(list.MinimumScale, "");
  EXPECT_EQ(list.PrintScaleFactor, 0);
}

TEST(ScaleNumbers, StandardAndTypedScales) {
  // 1440 twips an inch, 39.37 inches a metre.
  EXPECT_NEAR(StandardScaleFactor(100), 566.929133, 1e-6);
  EXPECT_EQ(ScaleNumberText(StandardScaleFactor(100)), "100");
  EXPECT_EQ(ScaleNumberText(StandardScaleFactor(96)), "96");
  EXPECT_NEAR(CustomScaleFactor(87.6f), 1440 / (87.6 / 39.3700788), 1e-3);
  EXPECT_EQ(ScaleNumberText(CustomScaleFactor(87.6f)), "88");
  EXPECT_EQ(StandardScaleNumbers(true).size(), 91u + 18u);
  EXPECT_EQ(StandardScaleNumbers(false).size(), 10u + 18u);
  EXPECT_EQ(StandardScaleNumbers(false)[10], 180);
  EXPECT_EQ(PaperSizeText(12240, 15840, true), " 215.9 x 279.4");
  EXPECT_EQ(PaperSizeText(12240, 15840, false), " 8.5 x 11");
  EXPECT_EQ(PaperSizeText(16838, 11906, true), " 297 x 210");
}

}  // namespace
}  // namespace bym
