// The help page window's toolbar: the formatting buttons, the font, size and colour boxes and
// how they follow the selection.
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/drawing/screen.h"
#include "platform/runtime/numbers.h"
#include "tests/help/helpwindowfixture.h"

namespace bym::test {
namespace {

// Text in 8, 9 and 12 points of Liberation Sans, and a word in red.
const char* const kSizesPage =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Liberation Sans;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\f0\\fs16 eight \\fs18 nine \\fs24 twelve \\cf1 red\\par}";

class HelpToolbarTest : public HelpWindowTest {
protected:
  QComboBox& Box(int k) { return *window->cmbFont[static_cast<size_t>(k)]; }
  std::string BoxText(int k) { return Box(k).currentText().toStdString(); }
  // Clicks into the text at `position` (with `length` selected) as the user does.
  void ClickAt(int position, int length = 0) {
    Select(position, length);
    window->SyncFormatControls();
  }
};

TEST_F(HelpToolbarTest, TheBoxesAreFilledWhenTheWindowLoads) {
  frmCommonHelpScreen& w = Open(page);
  ASSERT_TRUE(loaded);
  EXPECT_GT(Box(0).count(), 3);
  EXPECT_GE(Box(0).findText("Liberation Sans"), 0);
  std::vector<std::string> colours;
  for (int k = 0; k < Box(2).count(); ++k) colours.push_back(Box(2).itemText(k).toStdString());
  EXPECT_EQ(colours, (std::vector<std::string>{"Yellow", "Green", "Magenta", "Cyan", "Red", "Blue", "Black"}));
  EXPECT_EQ(Box(2).itemData(4).toInt(), 0x0000FF);  // red in the low byte
  EXPECT_EQ(Box(2).itemData(5).toInt(), 0xFF0000);
  // Each size the font reports is listed once, in the order found, with its leading blank.
  ASSERT_GT(Box(1).count(), 5);
  double previous = 0;
  for (int k = 0; k < Box(1).count(); ++k) {
    const std::string text = Box(1).itemText(k).toStdString();
    EXPECT_EQ(text[0], ' ') << text;
    EXPECT_NE(text[1], ' ') << text;
    const double size = Box(1).itemData(k).toDouble();
    EXPECT_EQ(size, plat::Val(text));
    EXPECT_GT(size, previous) << text;
    EXPECT_LT(size, 60);
    previous = size;
  }
  // The boxes stand at their places on the toolbar.
  EXPECT_EQ(Box(1).x() - Box(0).x(), static_cast<int>(std::lround(1920 / plat::TwipsPerPixel())));
  EXPECT_EQ(Box(2).x() - Box(1).x(), static_cast<int>(std::lround(1200 / plat::TwipsPerPixel())));
  (void)w;
}

// A scalable font provides every size the probe asks for: 1 to 59 points, as whole numbers (the
// screen's pixels do not round them).
TEST_F(HelpToolbarTest, AScalableFontListsEverySize) {
  Open(page);
  ASSERT_TRUE(QFontDatabase::isSmoothlyScalable("Liberation Sans"));
  ASSERT_EQ(Box(1).count(), 59);
  for (int k = 0; k < Box(1).count(); ++k) {
    EXPECT_EQ(Box(1).itemText(k).toStdString(), " " + std::to_string(k + 1));
    EXPECT_EQ(Box(1).itemData(k).toDouble(), k + 1);
  }
}

// Keeping the toolbar in step shows the selection's formatting and changes nothing in the text.
TEST_F(HelpToolbarTest, TheBoxesFollowTheSelectionWithoutChangingIt) {
  frmCommonHelpScreen& w = Open(page);
  const std::string before = w.rtfText->TextRTF();

  ClickAt(3);  // in the heading
  EXPECT_EQ(BoxText(0), "Liberation Serif");
  ClickAt(10);  // in "Some"
  EXPECT_EQ(BoxText(0), "Liberation Sans");
  EXPECT_FALSE(w.Button("Bold")->isChecked());
  ClickAt(14, 2);  // in "bold"
  EXPECT_TRUE(w.Button("Bold")->isChecked());
  ClickAt(3, 12);  // heading and body: mixed fonts leave the box as it was
  EXPECT_EQ(BoxText(0), "Liberation Sans");
  EXPECT_FALSE(w.Button("Bold")->isChecked());  // partly bold counts as not bold

  ClickAt(23);  // in "brown", a colour the box does not list
  EXPECT_EQ(BoxText(2), "Black");

  EXPECT_EQ(w.rtfText->TextRTF(), before);
  EXPECT_EQ(w.rtfText->Tag, "");
}

TEST_F(HelpToolbarTest, TheSizeBoxShowsTheEntryOfTheSameWholeSize) {
  WriteFile(page, kSizesPage);
  frmCommonHelpScreen& w = Open(page);
  const std::string before = w.rtfText->TextRTF();
  ClickAt(8);  // "nine"
  EXPECT_EQ(std::floor(Box(1).currentData().toDouble()), 9);
  ClickAt(13);  // "twelve"
  EXPECT_EQ(BoxText(1), " 12");
  ClickAt(20);  // "red"
  EXPECT_EQ(BoxText(2), "Red");
  ClickAt(2);  // "eight": shown by the entry of its whole size, and left at 8 points
  EXPECT_EQ(std::floor(Box(1).currentData().toDouble()), 8);
  EXPECT_EQ(w.rtfText->SelFontSize(), 8.0);
  EXPECT_EQ(w.rtfText->TextRTF(), before);
  EXPECT_EQ(w.rtfText->Tag, "");
}

TEST_F(HelpToolbarTest, ChoosingAFontTakesTheSizeTheFontProvides) {
  WriteFile(page, kSizesPage);
  frmCommonHelpScreen& w = Open(page);
  ClickAt(1, 3);  // "igh" of "eight", 8 points
  Box(0).setCurrentIndex(Box(0).findText("Liberation Serif"));
  w.cmbFont_Click(0);
  EXPECT_EQ(w.rtfText->SelFontName(), "Liberation Serif");
  // The selection takes the listed size whose whole part is 8.
  const double listed = Box(1).currentData().toDouble();
  EXPECT_EQ(std::floor(listed), 8);
  EXPECT_EQ(w.rtfText->SelFontSize(), listed);
  EXPECT_EQ(w.rtfText->Tag, "Changed");
}

TEST_F(HelpToolbarTest, ChoosingASizeOrAColourFormatsTheSelection) {
  frmCommonHelpScreen& w = Open(page);
  ClickAt(8, 4);  // "Some"
  // Ten points read 10 (a scalable font provides every size, not only whole pixels' worth).
  EXPECT_EQ(BoxText(1), " 10");
  Box(1).setCurrentIndex(Box(1).findText(" 12"));
  w.cmbFont_Click(1);
  Box(2).setCurrentIndex(Box(2).findText("Red"));
  w.cmbFont_Click(2);
  EXPECT_EQ(w.rtfText->SelFontSize(), 12.0);
  EXPECT_EQ(w.rtfText->SelColor(), 0x0000FF);
  ClickAt(13, 4);  // "bold" keeps its own
  EXPECT_EQ(w.rtfText->SelFontSize(), 10.0);
  EXPECT_EQ(w.rtfText->SelColor(), 0);
}

TEST_F(HelpToolbarTest, StyleButtonsToggleTheSelection) {
  frmCommonHelpScreen& w = Open(page);
  ClickAt(8, 4);  // "Some", plain
  w.Button("Bold")->trigger();
  EXPECT_EQ(w.rtfText->SelBold(), true);
  EXPECT_TRUE(w.Button("Bold")->isChecked());
  w.Button("Bold")->trigger();
  EXPECT_EQ(w.rtfText->SelBold(), false);
  EXPECT_FALSE(w.Button("Bold")->isChecked());

  ClickAt(8, 9);  // "Some bold": mixed, so Bold makes it all bold
  w.tbToolBar_ButtonClick("Bold");
  EXPECT_EQ(w.rtfText->SelBold(), true);
  w.tbToolBar_ButtonClick("Italic");
  w.tbToolBar_ButtonClick("Underline");
  EXPECT_EQ(w.rtfText->SelItalic(), true);
  EXPECT_EQ(w.rtfText->SelUnderline(), true);
  EXPECT_TRUE(w.Button("Underline")->isChecked());
  w.tbToolBar_ButtonClick("No Such Button");
}

TEST_F(HelpToolbarTest, AlignmentAndIndentWorkOnTheSelectedParagraphs) {
  frmCommonHelpScreen& w = Open(page);
  ClickAt(3, 10);  // both paragraphs
  w.tbToolBar_ButtonClick("Align Right");
  EXPECT_EQ(w.rtfText->SelAlignment(), plat::rtfRight);
  w.tbToolBar_ButtonClick("Center");
  EXPECT_EQ(w.rtfText->SelAlignment(), plat::rtfCenter);
  w.tbToolBar_ButtonClick("Align Left");
  EXPECT_EQ(w.rtfText->SelAlignment(), plat::rtfLeft);

  const int width = w.rtfText->WidthTwips();
  const int step = static_cast<int>(std::lround(width / 20.0));
  ClickAt(10);
  w.tbToolBar_ButtonClick("Indent");
  EXPECT_EQ(w.rtfText->SelIndent(), step);
  for (int k = 0; k < 40; ++k) w.tbToolBar_ButtonClick("Indent");
  // It stops before the indent would reach the box's width.
  EXPECT_LT(*w.rtfText->SelIndent(), width);
  EXPECT_GE(*w.rtfText->SelIndent() + step, width);
  for (int k = 0; k < 40; ++k) w.tbToolBar_ButtonClick("UnIndent");
  EXPECT_EQ(w.rtfText->SelIndent(), 0);  // below 0 is refused, and the refusal is ignored

  ClickAt(3, 10);  // paragraphs of different indents: nothing to step from
  ClickAt(10);
  w.tbToolBar_ButtonClick("Indent");
  ClickAt(3, 10);
  w.tbToolBar_ButtonClick("Indent");
  w.tbToolBar_ButtonClick("UnIndent");
  ClickAt(3);
  EXPECT_EQ(w.rtfText->SelIndent(), 0);
}

TEST_F(HelpToolbarTest, ANewPageHasTwentyTabStopsAcrossTheBox) {
  Dialogs().ExpectMessageBox(1, "does not exist");
  frmCommonHelpScreen& w = Open(folder + "/Baymora-Welcome.byq");
  const std::vector<int> tabs = w.rtfText->SelTabs();
  ASSERT_EQ(tabs.size(), 20u);
  const int width = w.rtfText->WidthTwips();
  for (int k = 0; k < 20; ++k) EXPECT_NEAR(tabs[static_cast<size_t>(k)], k * width / 20, 15) << k;
}

}  // namespace
}  // namespace bym::test
