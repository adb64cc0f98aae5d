// The PDF replay of the export record, checked by independent readers: qpdf's check, pdfinfo's
// page size and document information, pdftotext's words and where they stand; the shapes by
// their coordinates on the page, worked by hand.
#include "output/exportrecordtopdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/drawing/dimensions.h"
#include "core/drawing/drawingstate.h"
#include "core/drawing/titleblock.h"
#include "core/modulestate.h"
#include "platform/drawing/picturesurface.h"
#include "platform/cursor.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/output/pdf/pdfwords.h"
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

  // Replays the recording and hands back the page's content; the file passes qpdf's check, and
  // the user is told where it went.
  std::string Replay(const std::vector<std::string>& lines, bool view = false) {
    Record(lines);
    test::Dialogs().ExpectMessageBox(plat::vbOK, "PDF file was saved to:");
    ExportRecordToPdf(recordPath, target, view, names);
    EXPECT_FALSE(DrawRecordFile);
    const test::ToolRun check = RunTool({"qpdf", "--check", target});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    return test::PageContent(test::ReadFile(target), 1);
  }

  std::string Info() { return RunTool({"pdfinfo", target}).output; }

  plat::ScriptedProcesses processes;
  // The project's user and name, which the document's properties carry.
  PdfDocumentNames names;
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
  ExportRecordToPdf(recordPath, target, true, names);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(processes.calls().empty());
}

TEST_F(PdfReplay, ScaleAndSizeAloneGiveOneEmptyPageAndTheDocumentIsShown) {
  plat::SaveSetting("Settings", "User Name", "Pat Jones");
  names = {"J. Smith", "Hall A"};
  Replay({"SF\t 100 ", "WH\t 4000 \t 3000 "}, true);
  const std::string info = Info();
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("1060 x 810 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Baymora Version " + GetVersionString()), std::string::npos) << info;
  EXPECT_NE(info.find("Producer:        Quorvel Systems Inc."), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Pat Jones"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          J. Smith"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         Hall A"), std::string::npos) << info;
  // The reader opens it, and the user is told where it went.
  ASSERT_EQ(processes.calls().size(), 1u);
  EXPECT_EQ(processes.calls()[0].arguments.back(), target);
  ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].prompt, "PDF file was saved to:\r\n" + target);
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
  EXPECT_TRUE(test::ReadFile(recordPath).starts_with("SF\t 100 \r\nWH\t"));
}

// The picture lies on the page at its own size, 20 twips to the point, inside a margin of 18
// points: (2000, 1500) is 18 + 100 = 118 points across and 18 + 75 = 93 down, 810 - 93 = 717 up.
TEST_F(PdfReplay, APictureLiesOnThePageAtItsOwnSize) {
  const std::string content = Replay({"SF\t 100 ", "WH\t 4000 \t 3000 ", "L\t 2000 \t 1500 \t 4000 \t 3000 "});
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{118, 717, 218, 642}}));
}

// A picture 30000 wide and 31000 high stands upright on 810 by 1060 points. At its own size it
// would not fit within the margins (774 by 1024 points), so its width decides: 30000 / 774
// twips per point, its right edge at 18 + 774 = 792 and its bottom at 18 + 31000 / (30000 / 774)
// = 817.8 points from the top. The title block's scale is then the one the page is drawn at.
TEST_F(PdfReplay, APictureTooLargeIsMadeSmallerAndSaysItsScale) {
  ActiveMetric = false;
  const double divisor = 30000 / 774.0;
  const std::string stated = "Scale:  " + GetScaleCaption(100);
  const std::string content = Replay({"SF\t 100 ", "WH\t 30000 \t 31000 ", "L\t 0 \t 0 \t 30000 \t 0 ",
                                      "L\t 30000 \t 0 \t 30000 \t 31000 ", "T\t 1000 \t 1000 \t 0 \t 240 \t" + stated});
  EXPECT_NE(Info().find("810 x 1060 pts"), std::string::npos);
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{18, 1042, 792, 1042}, {792, 1042, 792, 242.2}}));
  // The captions' ratios, "(1 : N)", as pdftotext reads them.
  auto ratio = [](const std::string& caption) { return caption.substr(caption.find("(1 :")); };
  const std::string drawn = ratio(GetScaleCaption(100 * 20 / divisor));
  EXPECT_NE(drawn, ratio(GetScaleCaption(100)));
  const std::string text = RunTool({"pdftotext", "-raw", target, "-"}).output;
  EXPECT_NE(text.find(drawn), std::string::npos) << text;
  EXPECT_EQ(text.find(ratio(GetScaleCaption(100))), std::string::npos) << text;
}

// Made smaller to fit the page, the drawing states a scale with one digit more than the one its
// title block was fitted with: the caption keeps to the width the recorded one had. The recorded
// "Scale:  1 mm = 567 mm" is 10.587 ems wide in Helvetica; at 240 / 1.1171875 / (30000 / 774) =
// 5.542 points that is 58.67 points, where "1 mm = 1099 mm" at the same size would take 61.75.
TEST_F(PdfReplay, AStatedScaleLongerThanTheDrawnOneKeepsItsWidth) {
  ActiveMetric = true;
  ASSERT_EQ(GetScaleCaption(100), "1 mm = 567 mm");
  ASSERT_EQ(GetScaleCaption(100 * 20 / (30000 / 774.0)), "1 mm = 1099 mm");
  Replay({"SF\t 100 ", "WH\t 30000 \t 31000 ", "T\t 1000 \t 1000 \t 0 \t 240 \tScale:  1 mm = 567 mm"});
  const std::vector<test::PdfWord> words = test::PdfWords(target);
  ASSERT_EQ(words.size(), 6u);
  EXPECT_EQ(words[4].text, "1099");
  EXPECT_NEAR(words.back().xMax - words.front().xMin, 58.67, 0.2);
}

// The title block's scale, up to 1 : 99999, in feet and inches and in metric, drawn in the
// default title font (Arial, 8 points) on a picture at 96 dots per inch: on the PDF page every
// word of it stands left of the box's right border.
TEST_F(PdfReplay, TitleBlockScalesUpTo99999KeepToTheirCell) {
  ProjectRecords.assign(2, ProjectRecord{});
  ProjectRecords[1].InUse = -1;
  ProjectRecords[1].TitleFontName = "Arial";
  ProjectRecords[1].TitleFontSize = 8;
  for (const bool metric : {false, true}) {
    for (const double ratio : {243.0, 11339.0, 99999.0}) {
      ActiveMetric = metric;
      const std::string caption = GetScaleCaption(56692.913328 / ratio);
      SCOPED_TRACE(caption);
      Record({"SF\t 100 ", "WH\t 15000 \t 10000 "});
      plat::PictureSurface picture(15000, 10000, 96);
      DrawTitleBlock(picture, 1, caption, "", "");
      test::Dialogs().ExpectMessageBox(plat::vbOK, "PDF file was saved to:");
      ExportRecordToPdf(recordPath, target, false, names);
      // The box's right border at 0.99 of the picture's width: 18 + 14850 / 20 points.
      const double right = 18 + 14850 / 20.0;
      bool found = false;
      for (const test::PdfWord& w : test::PdfWords(target)) {
        found = found || w.text == "Scale:";
        EXPECT_LE(w.xMax, right) << w.text;
      }
      EXPECT_TRUE(found);
    }
  }
  ProjectRecords.clear();
}

// 20 twips to the point on a 20000 by 15000 picture: a record position p is 18 + p / 20 points
// from the page's edge.
TEST_F(PdfReplay, EachKindBecomesItsShapes) {
  const std::string content = Replay({
      "WH\t 20000 \t 15000 ",
      "R\t 1000 \t 1000 \t 2000 \t 1500 \t 255 ",
      "R\t 1000 \t 2000 \t 2000 \t 2500 \t 16777215 \t 1 ",  // transparent
      "P\t 0 \t 0 \t 100 \t 0 \t 100 \t 100 \t 0 \t 100 \t 65280 ",
      // Corner size 400: r = 400 / 20 / 2 = 10 points.
      "RR\t 3000 \t 3000 \t 5000 \t 4000 \t 400 \t 16777215 ",
      // A quarter ring from 10 to 20 twips: an arc of radius 0.75 points about (43, 43).
      "A\t 500 \t 500 \t 10 \t 20 \t 1 ",
      "LOGO\t 1 \t 2 ",
  });
  EXPECT_EQ(Count(content, "%DEBUT_POLY/%"), 1u);
  // The red box filled and outlined, the transparent one outlined only; the rounded box's inside.
  EXPECT_NE(content.find("1.000 0.000 0.000 rg"), std::string::npos) << "red fill";
  EXPECT_NE(content.find("68.00 742.00 50.00 -25.00 re B"), std::string::npos) << content;
  EXPECT_NE(content.find("68.00 692.00 50.00 -25.00 re s"), std::string::npos) << content;
  EXPECT_NE(content.find("168.00 642.00 100.00 -50.00 re f"), std::string::npos) << content;
  // The quadrilateral's first side, then the rounded box's four.
  EXPECT_EQ(Segments(content), (std::vector<std::vector<double>>{{18, 792, 23, 792},
                                                                  {178, 642, 258, 642},
                                                                  {178, 592, 258, 592},
                                                                  {168, 632, 168, 602},
                                                                  {268, 632, 268, 602}}));
  // Its four corners and the ring: quarter circles drawn as curves, the upper right corner from
  // (268, 632) round to (258, 642).
  EXPECT_EQ(Count(content, "%DEBUT_ARC/%"), 5u);
  EXPECT_NE(content.find("268.00 632.00 m\r\n268.00 637.52 263.52 642.00 258.00 642.00 c"), std::string::npos)
      << content;
  EXPECT_NE(content.find("43.75 767.00 m"), std::string::npos) << content;
}

// A text is Helvetica at the size it was drawn: a line of 240 twips (12 points) is Arial's line
// at 12 / 1.1171875 = 10.74 points, whose base line lies 0.905 of that, 9.72 points, below the
// text's top. So the words keep within the line the drawing gave them.
TEST_F(PdfReplay, TextsKeepTheirSizeAndPlace) {
  Replay({"WH\t 20000 \t 15000 ", "T\t 1000 \t 2000 \t 0 \t 240 \tLevel one", "T\t 5000 \t 2000 \t 90 \t 240 \tUpright",
          "T\t 1000 \t 3000 \t 0 \t 240 \tA|B  C"});
  const std::string words = RunTool({"pdftotext", "-bbox", target, "-"}).output;
  static const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Level</word>)re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(words, m, word)) << words;
  // From x 68, y 118 to 130; "Level" is 2.39 ems wide in Helvetica: 25.7 points.
  EXPECT_NEAR(std::stod(m[1]), 68, 1);
  EXPECT_NEAR(std::stod(m[3]), 68 + 25.67, 1);
  EXPECT_GE(std::stod(m[2]), 118 - 0.5);
  EXPECT_LE(std::stod(m[4]), 130 + 0.5);
  EXPECT_NE(words.find(">Upright<"), std::string::npos);
  EXPECT_NE(words.find(">A|B<"), std::string::npos);
  const std::string content = test::PageContent(test::ReadFile(target), 1);
  EXPECT_NE(content.find("68.00 682.28 Td\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("0.00000 1.00000 -1.00000 0.00000 277.72 692.00 Tm\r\n"), std::string::npos) << content;
  EXPECT_EQ(Count(content, " 10.74 Tf\r\n"), 3u) << content;
}

TEST_F(PdfReplay, DamagedLinesAreLeftOutCountedAndToldOnce) {
  Record({"L\t 1 \t 2 \t 3 \t 4 ", "WH\t 20000 \t 15000 ", "L\t 0 \t 0 \t 100 ",
          // colours that have no red, green and blue: the writer refuses them
          "R\t 0 \t 0 \t 100 \t 100 \t 16777216 ", "RR\t 0 \t 0 \t 100 \t 100 \t 10 \t-1 ",
          "L\t 0 \t 0 \t 100 \t 100 "});
  test::Dialogs().ExpectMessageBox(plat::vbOK, "PDF file was saved to:");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "4 lines of the export record were damaged");
  ExportRecordToPdf(recordPath, target, false, names);
  EXPECT_EQ(Segments(test::PageContent(test::ReadFile(target), 1)).size(), 1u);
}

TEST_F(PdfReplay, WithoutFontMetricsNothingIsWrittenAndTheRecordingEnds) {
  const std::string empty = test::MakeTempFolder("nofonts");
  std::filesystem::create_directories(empty + "/Images/PDF-FONTS");
  DataRootOverride = empty;
  DeveloperMode = true;
  Record({"WH\t 4000 \t 3000 ", "L\t 0 \t 0 \t 1 \t 1 "});
  test::Dialogs().ExpectMessageBox(plat::vbOK, "");
  ExportRecordToPdf(recordPath, target, true, names);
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
  EXPECT_THROW(ExportRecordToPdf(recordPath, unwritable, false, names), plat::RuntimeError);
  EXPECT_FALSE(DrawRecordFile);
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
  // Nothing to replay any more.
  ExportRecordToPdf(recordPath, unwritable, false, names);
  EXPECT_EQ(test::ReadFile(target), "old");
  // A record without its picture size is no drawing.
  Record({"SF\t 100 ", "L\t 0 \t 0 \t 1 \t 1 "});
  EXPECT_THROW(ExportRecordToPdf(recordPath, target, false, names), plat::RuntimeError);
  EXPECT_EQ(test::ReadFile(target), "old");
}

}  // namespace
}  // namespace bym
