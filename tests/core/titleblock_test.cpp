#include "core/drawing/titleblock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/datetime.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/settings.h"
#include "tests/core/recordfixture.h"

namespace bym {
namespace {

class TitleBlock : public test::RecordingTest {
protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ProjectRecords.assign(2, ProjectRecord{});
    ProjectRecord& r = ProjectRecords[1];
    r.InUse = -1;
    r.TitleFontName = "Arial               ";
    r.TitleFontSize = 10;
    r.ProjectName = "  Hall A" + std::string(42, ' ');
    r.UserName = "J. Smith" + std::string(22, ' ');
    r.SaveCount = 7;
    r.Params[ParamIndex::CreationDate] = plat::DateSerial(2023, 11, 20);
    plat::SetNowOverride(plat::DateSerial(2024, 3, 5) + plat::TimeSerial(14, 30, 0));
  }
  void TearDown() override {
    plat::SetNowOverride(-1);
    ProjectRecords.clear();
    RecordingTest::TearDown();
  }
  // The file of the project window drawing.
  std::string fileName = "/home/user/Projects/Hall A.bym";
};

// 15000 x 12000 twips at 96 dots per inch; the title font of 10 points is 240 twips high and 120
// wide per letter, at 15 points 375 and 180. So the box runs from 9570 to 14850 across
// (0.99 x 15000 less 44 letters) and from 9720 to 11880 down (0.99 x 12000 less 9 letters).
// In this font every character is as wide as a "B", so a column of the middle band (a letter in
// from the left, half a letter clear of the border: 164 pixels) holds 20 of them at the title
// size: the two dates and "Approved By: ________" are written smaller (below).
TEST_F(TitleBlock, GeometryBandsTextsAndLines) {
  plat::SaveSetting("Settings", "Company Name", "Quorvel");
  plat::SaveSetting("Settings", "Company Address", "1 Dock Road");
  plat::RecordingSurface s(15000, 12000, 96);
  s.Font.Name = "Courier";
  s.Font.Size = 30;
  s.Font.Bold = true;
  DrawTitleBlock(s, 1, "1 mm = 50 mm", "First issue", fileName);
  const std::vector<std::string> expected = {
      "RR\t 9570 \t 9720 \t 14850 \t 11880 \t 225 \t 16777215 ",
      "T\t 11790 \t 9720 \t 0 \t 240 \tQuorvel",  // 7 letters centred on 12210
      "T\t 11550 \t 9960 \t 0 \t 240 \t1 Dock Road",
      "T\t 11670 \t 10200 \t 0 \t 375 \tHall A",  // project name at 1.5 times the size
      // 27 characters fit the 164 pixels in an em of 9 (6 pixels each, a line of 11 pixels, 165
      // twips), also where a replay draws them at the size of that line (an em of 10, 6 pixels
      // each); an em of 10 would be replayed at 12 (7 each, 189). The line's middle stays.
      "T\t 9690 \t 10612.5 \t 0 \t 165 \tCreation Date: Nov 20, 2023",
      "T\t 12330 \t 10575 \t 0 \t 240 \tDrawn By: J. Smith",
      // 23 and 21 characters in an em of 10 (a line of 13 pixels, 195 twips), replayed at 12:
      // 161 and 147 pixels.
      "T\t 9690 \t 10837.5 \t 0 \t 195 \tPrint Date: Mar 5, 2024",
      "T\t 12330 \t 10837.5 \t 0 \t 195 \tApproved By: ________",
      "T\t 9690 \t 11055 \t 0 \t 240 \tRevision:  7",
      "T\t 12330 \t 11055 \t 0 \t 240 \tScale:  1 mm = 50 mm",
      "T\t 9690 \t 11295 \t 0 \t 240 \tFile: Hall A.bym",
      "T\t 9690 \t 11535 \t 0 \t 240 \tRev. Desc: First issue",
      "L\t 9570 \t 10200 \t 14850 \t 10200 ",
      "L\t 9570 \t 10575 \t 14850 \t 10575 ",
      "L\t 9570 \t 11295 \t 14850 \t 11295 ",
      "L\t 9570 \t 11535 \t 14850 \t 11535 ",
      "L\t 12210 \t 10575 \t 12210 \t 11295 ",
  };
  EXPECT_EQ(RecordedLines(), expected);
  EXPECT_EQ(s.Font.Name, "Arial");
  EXPECT_EQ(s.Font.Size, 10);
  EXPECT_FALSE(s.Font.Bold);
  const auto texts = s.OpsOf("Text");
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0].face.weight, 700) << "the company name is bold";
  EXPECT_EQ(texts[1].face.weight, 400);
  EXPECT_EQ(texts[2].face.weight, 700) << "the project name is bold";
  EXPECT_EQ(texts[2].face.emPixels, 20);
  EXPECT_EQ(s.OpsOf("RoundRect").at(0).ToString(), "RoundRect 638 648 990 792 15 15 pen=000000/1/0 brush=FFFFFF/0");
}

// The two dates' month names are those of the user's language for dates; English ones and
// those of the C locale as always.
TEST_F(TitleBlock, DatesInTheLanguageOfTheUsersDates) {
  struct Case {
    const char* locale;
    const char* created;
    const char* printed;
  };
  const Case cases[] = {
      {"C", "Creation Date: Nov 20, 2023", "Print Date: Mar 5, 2024"},
      {"en_US", "Creation Date: Nov 20, 2023", "Print Date: Mar 5, 2024"},
      {"de_DE", "Creation Date: Nov. 20, 2023", "Print Date: M\u00E4rz 5, 2024"},
      {"fr_FR", "Creation Date: nov. 20, 2023", "Print Date: mars 5, 2024"},
      {"tr_TR", "Creation Date: Kas 20, 2023", "Print Date: Mar 5, 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    plat::SetDateLanguageOverride(c.locale);
    plat::RecordingSurface s(15000, 12000, 96);
    DrawTitleBlock(s, 1, "", "", fileName);
    const std::vector<std::string> lines = RecordedLines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[4].substr(lines[4].rfind('\t') + 1), c.created);
    EXPECT_EQ(lines[6].substr(lines[6].rfind('\t') + 1), c.printed);
    DrawRecordFile = ExportRecordFile::Open(test::ScratchFolder() + "/EXPORT.TMP");
  }
  plat::SetDateLanguageOverride("");
}

TEST_F(TitleBlock, DefaultsAndEmptyValues) {
  ProjectRecords[1].SaveCount = 0;
  ProjectRecords[1].Params[ParamIndex::CreationDate] = 0;
  fileName.clear();
  plat::RecordingSurface s(15000, 12000, 96);
  DrawTitleBlock(s, 1, "", "", fileName);
  const auto lines = RecordedLines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[1], "T\t 11010 \t 9720 \t 0 \t 240 \tMy Company Name Here");
  EXPECT_EQ(lines[2], "T\t 10830 \t 9960 \t 0 \t 240 \tMy Company Address Here");
  EXPECT_EQ(lines[4], "T\t 9690 \t 10612.5 \t 0 \t 165 \tCreation Date: Dec 30, 1899");  // made smaller to fit
  EXPECT_EQ(lines[8], "T\t 9690 \t 11055 \t 0 \t 240 \tRevision:  0");
  EXPECT_EQ(lines[9], "T\t 12330 \t 11055 \t 0 \t 240 \tScale:  ");
  EXPECT_EQ(lines[10], "T\t 9690 \t 11295 \t 0 \t 240 \tFile: ");
  EXPECT_EQ(lines[11], "T\t 9690 \t 11535 \t 0 \t 240 \tRev. Desc: ");
}

// The "File: " line names the file of the window drawing (one drawn behind the active window
// names its own).
TEST_F(TitleBlock, TheFileOfTheWindowDrawing) {
  plat::RecordingSurface s(15000, 12000, 96);
  DrawTitleBlock(s, 1, "", "", "/home/user/Projects/Hall B.bym");
  EXPECT_EQ(RecordedLines().at(10), "T\t 9690 \t 11295 \t 0 \t 240 \tFile: Hall B.bym");
}

// The texts of a title block drawn on a recording surface of `dotsPerInch` at a title size of 10
// points: each inside its cell (the middle band's left or right column, or the whole width), the
// characters of the recording fonts round(0.6 em) pixels wide. Gives the line height in twips of
// each text's font, which its record line must carry.
std::vector<float> ExpectInsideTheirCells(const std::vector<plat::RecordedOp>& ops, double dotsPerInch) {
  std::vector<plat::RecordedOp> texts, box, rules;
  for (const plat::RecordedOp& op : ops) {
    if (op.kind == "Text") texts.push_back(op);
    if (op.kind == "RoundRect") box.push_back(op);
    if (op.kind == "Line") rules.push_back(op);
  }
  if (texts.size() != 11 || box.size() != 1 || rules.size() != 5) {
    ADD_FAILURE() << "not a title block";
    return {};
  }
  const int left = box[0].args[0], right = box[0].args[2], mid = rules[4].args[0];
  const double titleEm = std::round(10 * dotsPerInch / 72);
  std::vector<float> heights;
  for (size_t k = 0; k < texts.size(); ++k) {
    const plat::RecordedOp& t = texts[k];
    SCOPED_TRACE(t.text.substr(0, 20));
    const bool leftColumn = k == 3 || k == 5 || k == 7, rightColumn = k == 4 || k == 6 || k == 8;
    const int cellLeft = rightColumn ? mid : left, cellRight = leftColumn ? mid : right;
    const double em = std::round(t.face.emPixels);
    const double width = static_cast<double>(t.text.size()) * std::round(0.6 * em);  // one byte each here
    EXPECT_GE(t.args[0], cellLeft);
    EXPECT_LE(t.args[0] + width, cellRight);
    // All but the revision are too wide at the title size (the project name's is 1.5 times it).
    if (k != 7) {
      EXPECT_LT(em, k == 2 ? 1.5 * titleEm : titleEm) << "written smaller";
    }
    EXPECT_GE(em, std::round((k == 2 ? 1.5 : 1) * titleEm / 4)) << "a quarter of the size at least";
    // The company's name and address, the file name and the revision description are cut.
    EXPECT_EQ(t.text.ends_with("W..."), k == 0 || k == 1 || k == 9 || k == 10);
    heights.push_back(static_cast<float>((em + std::round(em / 4)) * 1440 / dotsPerInch));
  }
  return heights;
}

// The longest text each place takes: the record's project name and user name (50 and 30
// characters), a file name of 255 bytes, the latest date, the lowest revision and a scale of
// 1 : 99999; the company's name and address and the revision description have no set length
// (5000 characters here). Each stays inside its cell on the screen and on a printer page: in a
// smaller size, and those too wide even at a quarter of their size (the file name of 255 "W"
// among them) cut to what fits there. The record carries the size each was drawn at.
TEST_F(TitleBlock, TheLongestTextsStayInsideTheirCells) {
  const std::string endless(5000, 'W');
  plat::SaveSetting("Settings", "Company Name", endless);
  plat::SaveSetting("Settings", "Company Address", endless);
  ProjectRecord& r = ProjectRecords[1];
  r.ProjectName = std::string(50, 'W');
  r.UserName = std::string(30, 'W');
  r.SaveCount = -32768;
  r.Params[ParamIndex::CreationDate] = plat::DateSerial(9999, 12, 31);
  fileName = "/home/user/" + std::string(251, 'W') + ".bym";
  ActiveMetric = false;
  const std::string scale = GetScaleCaption(1440 * 3.2808399 * 12 / 99999);
  ASSERT_EQ(scale, "1\" = 8333.25'  (1 : 99999)");

  plat::RecordingSurface screen(15000, 12000, 96);
  DrawTitleBlock(screen, 1, scale, endless, fileName);
  std::vector<float> heights = ExpectInsideTheirCells(screen.Ops(), 96);
  plat::RecordingPrinter page(12240, 15840, 600);
  DrawTitleBlock(page, 1, scale, endless, fileName);
  for (const float h : ExpectInsideTheirCells(page.Ops(), 600)) heights.push_back(h);

  std::vector<float> recorded;
  for (const std::string& line : RecordedLines()) {
    const ExportRecordLine parsed = ExportRecordLine::Parse(line);
    if (parsed.Kind() == "T") recorded.push_back(static_cast<float>(parsed.Number(5)));
  }
  EXPECT_EQ(recorded, heights);
}

TEST(TitleBlockFileName, WhatFollowsTheLastSeparator) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/user/Hall A.bym", "Hall A.bym"},
      {"", ""},
      {"  plain.bym  ", "  plain.bym  "},   // no separator: unchanged
      {"/data/ spaced .bym ", "spaced .bym"},  // blanks around it go only after a separator
      {"relative/dir/x.bym", "x.bym"},
      {"/ends/with/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleBlockFileName(c.name), c.shown) << c.name;
}

TEST_F(TitleBlock, OnThePrinterPageItStandsOnePerCentInsideTheCorner) {
  plat::RecordingPrinter page(12240, 15840, 600);  // letter paper
  DrawTitleBlock(page, 1, "", "", fileName);
  const auto lines = RecordedLines();
  const ExportRecordLine box = ExportRecordLine::Parse(lines.at(0));
  EXPECT_FLOAT_EQ(static_cast<float>(box.Number(4)), 0.99F * 12240);
  EXPECT_FLOAT_EQ(static_cast<float>(box.Number(5)), 0.99F * 15840);
  const float w = page.TextWidth("B"), h = page.TextHeight("B");
  EXPECT_FLOAT_EQ(static_cast<float>(box.Number(4) - box.Number(2)), 44 * w);
  EXPECT_FLOAT_EQ(static_cast<float>(box.Number(5) - box.Number(3)), 9 * h);
}

TEST_F(TitleBlock, AnUnknownProjectGoesToTheStandardHandler) {
  plat::RecordingSurface s(15000, 12000, 96);
  for (int i = 0; i < 4; ++i) test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Subscript out of range");
  DrawTitleBlock(s, 9, "", "", fileName);
  EXPECT_EQ(ErrorSource, "DrawTitleBlock");
  RecordedLines();
}

}  // namespace
}  // namespace bym
