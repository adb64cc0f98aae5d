// The PDF replay of the export record, checked by independent readers: qpdf's check, pdfinfo's
// page size and document information, pdftotext's words and where they stand; the shapes by
// their coordinates on the page, worked by hand.
#include "output/exportrecordtopdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/modulestate.h"
#include "platform/cursor.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::RunTool;

class PdfReplay : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetProcessBackend(&processes);
    target = test::MakeTempFolder("pdfreplay") + "/drawing.pdf";
  }
  void TearDown() override {
    DrawRecordFile.reset();
    plat::SetProcessBackend(nullptr);
  }

  void Record(const std::vector<std::string>& lines) {
    DrawRecordFile = ExportRecordFile::Open(recordPath);
    for (const std::string& line : lines) DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
  }

  // Replays the recording and hands back the page's content; the file passes qpdf's check.
  std::string Replay(const std::vector<std::string>& lines, bool view = false) {
    Record(lines);
    ExportRecordToPdf(recordPath, target, view);
    EXPECT_FALSE(DrawRecordFile);
    const test::ToolRun check = RunTool({"qpdf", "--check", target});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    return test::PageContent(test::ReadFile(target), 1);
  }

  std::string Info() { return RunTool({"pdfinfo", target}).output; }

  plat::ScriptedProcesses processes;
  const std::string recordPath = test::ScratchFolder() + "/EXPORT.TMP";
  std::string target;
};

// The straight lines of a page as x1 y1 x2 y2 in points from its bottom-left corner.
std::vector<std::vector<double>> Segments(const std::string& content) {
  static const std::regex segment(R"(([-\d.]+) ([-\d.]+) m\r\n([-\d.]+) ([-\d.]+) l\r\n)");
  std::vector<std::vector<double>> found;
  for (std::sregex_iterator it(content.begin(), content.end(), segment), end; it != end; ++it)
    found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  return found;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(PdfReplay, WithoutARecordingNothingHappens) {
  ExportRecordToPdf(recordPath, target, true);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(processes.calls().empty());
}

TEST_F(PdfReplay, ScaleAndSizeAloneGiveOneEmptyPageAndTheDocumentIsShown) {
  plat::SaveSetting("Settings", "User Name", "Pat Jones");
  Replay({"SF\t 100 ", "WH\t 4000 \t 3000 "}, true);
  const std::string info = Info();
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("1060 x 810 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Baymora Version " + GetVersionString()), std::string::npos) << info;
  EXPECT_NE(info.find("Producer:        Quorvel Systems Inc."), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Pat Jones"), std::string::npos) << info;
  // The reader opens it.
  ASSERT_EQ(processes.calls().size(), 1u);
  EXPECT_EQ(processes.calls()[0].arguments.back(), target);
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
  EXPECT_TRUE(test::ReadFile(recordPath).starts_with("SF\t 100 \r\nWH\t"));
}

// A picture 4000 wide and 3000 high lies on a page of 1060 by 810 points at 4000 / 1060 picture
// units per point: (2000, 1500) is 530 points across and 397.5 down, 810 - 397.5 = 412.5 up.
TEST_F(PdfReplay, AWidePictureFillsALandscapePage) {
  const std::string content = Replay({"SF\t 100 ", "WH\t 4000 \t 3000 ", "L\t 2000 \t 1500 \t 4000 \t 3000 "});
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{530, 412.5, 1060, 15}}));
}

// A picture 3000 wide and 3100 high stands upright on 810 by 1060 points. Its width decides
// the scale, 3000 / 810 units per point, so its right edge is the page's, and its bottom at
// 3100 / (3000 / 810) = 837 points from the top stays on the page.
TEST_F(PdfReplay, ANarrowPageTakesThePictureWhole) {
  const std::string content =
      Replay({"WH\t 3000 \t 3100 ", "L\t 0 \t 0 \t 3000 \t 0 ", "L\t 3000 \t 0 \t 3000 \t 3100 "});
  EXPECT_NE(Info().find("810 x 1060 pts"), std::string::npos);
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{0, 1060, 810, 1060}, {810, 1060, 810, 223}}));
}

// 10 picture units per point on a 10600 by 8100 picture.
TEST_F(PdfReplay, EachKindBecomesItsShapes) {
  const std::string content = Replay({
      "WH\t 10600 \t 8100 ",
      "R\t 1000 \t 1000 \t 2000 \t 1500 \t 255 ",
      "P\t 0 \t 0 \t 100 \t 0 \t 100 \t 100 \t 0 \t 100 \t 65280 ",
      // Corner size 400: r = 400 / 10 / 2 = 20 points; the corners stay open.
      "RR\t 3000 \t 3000 \t 5000 \t 4000 \t 400 \t 16777215 ",
      "A\t 500 \t 500 \t 10 \t 20 \t 1 ",
      "LOGO\t 1 \t 2 ",
  });
  EXPECT_EQ(Count(content, "%DEBUT_RECT/%"), 1u);
  EXPECT_EQ(Count(content, "%DEBUT_POLY/%"), 1u);
  EXPECT_NE(content.find("100.00 710.00 100.00 -50.00 re"), std::string::npos) << content;
  EXPECT_NE(content.find("1.000 0.000 0.000 rg"), std::string::npos) << "red fill";
  // The quadrilateral's first side, then the rounded box's four.
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{0, 810, 10, 810},
                                                                  {320, 510, 480, 510},
                                                                  {320, 410, 480, 410},
                                                                  {300, 490, 300, 430},
                                                                  {500, 490, 500, 430}}));
}

// A text at 90 degrees with a recorded height of 40 moves 0.7 x 40 / 10 = 2.8 points to the
// right; one at 0 degrees 2.8 points down, onto its base line.
TEST_F(PdfReplay, TextsStandOnTheirBaseLines) {
  Replay({"WH\t 10600 \t 8100 ", "T\t 1000 \t 2000 \t 0 \t 40 \tLevel one", "T\t 5000 \t 2000 \t 90 \t 40 \tUpright",
          "T\t 1000 \t 3000 \t 0 \t 40 \tA|B  C"});
  const std::string words = RunTool({"pdftotext", "-bbox", target, "-"}).output;
  static const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Level</word>)re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(words, m, word)) << words;
  EXPECT_NEAR(std::stod(m[1]), 100, 1.5);  // the writer keeps a point of margin before a text
  // Helvetica's base line at 202.8 points: the word's box ends just below it.
  EXPECT_LT(std::stod(m[2]), 202.8);
  EXPECT_NEAR(std::stod(m[4]), 202.8, 2.5);
  EXPECT_NE(words.find(">Upright<"), std::string::npos);
  EXPECT_NE(words.find(">A|B<"), std::string::npos);
  const std::string content = test::PageContent(test::ReadFile(target), 1);
  EXPECT_NE(content.find("0.00000 1.00000 -1.00000 0.00000 502.80 610.00 Tm"), std::string::npos) << content;
}

TEST_F(PdfReplay, DamagedLinesAreLeftOutCountedAndToldOnce) {
  test::Dialogs().ExpectMessageBox(plat::vbOK, "4 lines of the export record were damaged");
  const std::string content =
      Replay({"L\t 1 \t 2 \t 3 \t 4 ", "WH\t 10600 \t 8100 ", "L\t 0 \t 0 \t 100 ",
              // colours that have no red, green and blue: the writer refuses them
              "R\t 0 \t 0 \t 100 \t 100 \t 16777216 ", "RR\t 0 \t 0 \t 100 \t 100 \t 10 \t-1 ",
              "L\t 0 \t 0 \t 100 \t 100 "});
  EXPECT_EQ(Segments(content).size(), 1u);
}

TEST_F(PdfReplay, WithoutFontMetricsNothingIsWrittenAndTheRecordingEnds) {
  const std::string empty = test::MakeTempFolder("nofonts");
  std::filesystem::create_directories(empty + "/Images/PDF-FONTS");
  DataRootOverride = empty;
  DeveloperMode = true;
  Record({"WH\t 4000 \t 3000 ", "L\t 0 \t 0 \t 1 \t 1 "});
  test::Dialogs().ExpectMessageBox(plat::vbOK, "");
  ExportRecordToPdf(recordPath, target, true);
  DataRootOverride.clear();
  DeveloperMode = false;
  EXPECT_FALSE(DrawRecordFile);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
}

TEST_F(PdfReplay, AFailureEndsTheRecordingAndIsRaised) {
  test::WriteFile(target, "old");
  const std::string unwritable = target + "/drawing.pdf";  // a folder that is a file
  Record({"WH\t 4000 \t 3000 ", "L\t 0 \t 0 \t 1 \t 1 "});
  EXPECT_THROW(ExportRecordToPdf(recordPath, unwritable, false), plat::RuntimeError);
  EXPECT_FALSE(DrawRecordFile);
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
  // Nothing to replay any more.
  ExportRecordToPdf(recordPath, unwritable, false);
  EXPECT_EQ(test::ReadFile(target), "old");
  // A record without its picture size is no drawing.
  Record({"SF\t 100 ", "L\t 0 \t 0 \t 1 \t 1 "});
  EXPECT_THROW(ExportRecordToPdf(recordPath, target, false), plat::RuntimeError);
  EXPECT_EQ(test::ReadFile(target), "old");
}

}  // namespace
}  // namespace bym
