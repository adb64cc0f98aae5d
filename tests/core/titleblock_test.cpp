#include "core/drawing/titleblock.h"

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/runtime/datetime.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/settings.h"
#include "tests/core/recordfixture.h"
#include "tests/support/fakewindows.h"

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
    project.State().FileName = "/home/user/Projects/Hall A.bym";
    window.active = &project;
    MainWindow = &window;
  }
  void TearDown() override {
    MainWindow = nullptr;
    plat::SetNowOverride(-1);
    ProjectRecords.clear();
    RecordingTest::TearDown();
  }
  test::FakeProjectWindow project;
  test::FakeMainWindow window;
};

// 15000 x 12000 twips at 96 dots per inch; the title font of 10 points is 240 twips high and 120
// wide per letter, at 15 points 375 and 180. So the box runs from 9570 to 14850 across
// (0.99 x 15000 less 44 letters) and from 9720 to 11880 down (0.99 x 12000 less 9 letters).
TEST_F(TitleBlock, GeometryBandsTextsAndLines) {
  plat::SaveSetting("Settings", "Company Name", "Quorvel");
  plat::SaveSetting("Settings", "Company Address", "1 Dock Road");
  plat::RecordingSurface s(15000, 12000, 96);
  s.Font.Name = "Courier";
  s.Font.Size = 30;
  s.Font.Bold = true;
  DrawTitleBlock(s, 1, "1 mm = 50 mm", "First issue");
  const std::vector<std::string> expected = {
      "RR\t 9570 \t 9720 \t 14850 \t 11880 \t 225 \t 16777215 ",
      "T\t 11790 \t 9720 \t 0 \t 240 \tQuorvel",  // 7 letters centred on 12210
      "T\t 11550 \t 9960 \t 0 \t 240 \t1 Dock Road",
      "T\t 11670 \t 10200 \t 0 \t 375 \tHall A",  // project name at 1.5 times the size
      "T\t 9690 \t 10575 \t 0 \t 240 \tCreation Date: Nov 20, 2023",
      "T\t 12330 \t 10575 \t 0 \t 240 \tDrawn By: J. Smith",
      "T\t 9690 \t 10815 \t 0 \t 240 \tPrint Date: Mar 5, 2024",
      "T\t 12330 \t 10815 \t 0 \t 240 \tApproved By: ________",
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

TEST_F(TitleBlock, DefaultsAndEmptyValues) {
  ProjectRecords[1].SaveCount = 0;
  ProjectRecords[1].Params[ParamIndex::CreationDate] = 0;
  project.State().FileName.clear();
  plat::RecordingSurface s(15000, 12000, 96);
  DrawTitleBlock(s, 1, "", "");
  const auto lines = RecordedLines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[1], "T\t 11010 \t 9720 \t 0 \t 240 \tMy Company Name Here");
  EXPECT_EQ(lines[2], "T\t 10830 \t 9960 \t 0 \t 240 \tMy Company Address Here");
  EXPECT_EQ(lines[4], "T\t 9690 \t 10575 \t 0 \t 240 \tCreation Date: Dec 30, 1899");
  EXPECT_EQ(lines[8], "T\t 9690 \t 11055 \t 0 \t 240 \tRevision:  0");
  EXPECT_EQ(lines[9], "T\t 12330 \t 11055 \t 0 \t 240 \tScale:  ");
  EXPECT_EQ(lines[10], "T\t 9690 \t 11295 \t 0 \t 240 \tFile: ");
  EXPECT_EQ(lines[11], "T\t 9690 \t 11535 \t 0 \t 240 \tRev. Desc: ");
}

// A window drawn behind the active one names its own file.
TEST_F(TitleBlock, TheFileOfTheWindowDrawing) {
  plat::RecordingSurface s(15000, 12000, 96);
  DrawTitleBlock(s, 1, "", "", "/home/user/Projects/Hall B.bym");
  EXPECT_EQ(RecordedLines().at(10), "T\t 9690 \t 11295 \t 0 \t 240 \tFile: Hall B.bym");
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
  DrawTitleBlock(page, 1, "", "");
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
  DrawTitleBlock(s, 9, "", "");
  EXPECT_EQ(ErrorSource, "DrawTitleBlock");
  RecordedLines();
}

}  // namespace
}  // namespace bym
