/*
 * Tests the rich text box's file, selection, wrapping and clipboard behaviour through its public
 * calls, with DropTarget exposing the protected paste and drop handlers so a test can call them
 * directly. The file tests check that a failed load or save leaves the box's text, or the file on
 * disk, as it was. The selection tests expect no common value where the selected text mixes
 * formats. The wrap tests switch between breaking at words and breaking anywhere depending on the
 * longest unbreakable word, however that word arrived.
 */
#include "platform/controls/richtextbox.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

// Reaches the box's clipboard and drop handling, as a paste or a drop does.
class DropTarget : public RichTextBox {
public:
  using RichTextBox::canInsertFromMimeData;
  using RichTextBox::createMimeDataFromSelection;
  using RichTextBox::insertFromMimeData;
};

using bym::test::ErrorOf;

TEST(RichTextBox, FilesThatCannotBeReadLeaveTheTextAsItWas) {
  const std::string folder = bym::test::MakeTempFolder("rtb");
  RichTextBox box;
  box.SetTextRTF("{\\rtf1 kept}");
  bym::test::WriteFile(folder + "/plain.txt", "not rich text");
  bym::test::WriteFile(folder + "/huge.rtf", "{\\rtf1 ");
  // The file starts as valid RTF, so the rejection can come only from its size: resize_file pads
  // it with zero bytes to one byte over kMaxRtfBytes.
  std::filesystem::resize_file(folder + "/huge.rtf", kMaxRtfBytes + 1);
  EXPECT_EQ(ErrorOf([&] { box.LoadFile(folder + "/missing.rtf"); }), 53);
  EXPECT_EQ(ErrorOf([&] { box.LoadFile(folder + "/plain.txt"); }), 321);
  EXPECT_EQ(ErrorOf([&] { box.LoadFile(folder + "/huge.rtf"); }), 321);
  // Each of the three failed loads must leave the text set before them untouched.
  EXPECT_EQ(box.toPlainText().toStdString(), "kept");
}

TEST(RichTextBox, AFailedSaveLeavesTheOldFile) {
  const std::string folder = bym::test::MakeTempFolder("rtb");
  const std::string page = folder + "/page.rtf";
  RichTextBox box;
  box.SetTextRTF("{\\rtf1 first}");
  box.SaveFile(page);
  box.SetTextRTF("{\\rtf1 second}");
  EXPECT_EQ(ErrorOf([&] { box.SaveFile(folder + "/missing/page.rtf"); }), 76);
  RichTextBox again;
  again.LoadFile(page);
  EXPECT_EQ(again.toPlainText().toStdString(), "first");
  size_t files = 0;
  // The folder should hold only page.rtf, so a failed save must not leave any scratch file behind.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST(RichTextBox, AMixedSelectionHasNoCommonValue) {
  RichTextBox box;
  // RTF font sizes are in half points, so \fs20 is 10 pt and \fs24 is 12 pt. The \qc\li720
  // settings apply only to the paragraph holding "three".
  box.SetTextRTF("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0\\fs20 one \\f1\\fs24\\b\\i\\ul two\\par\\qc\\li720 three}");
  box.SetSelStart(0);
  box.SetSelLength(7);  // "one tw"
  EXPECT_EQ(box.SelFontName(), std::nullopt);
  EXPECT_EQ(box.SelFontSize(), std::nullopt);
  EXPECT_EQ(box.SelBold(), std::nullopt);
  EXPECT_EQ(box.SelItalic(), std::nullopt);
  EXPECT_EQ(box.SelUnderline(), std::nullopt);
  // Both parts of the selection use the default colour, and both lie in the first paragraph, so
  // colour and alignment do have a common value.
  EXPECT_EQ(box.SelColor(), 0);
  EXPECT_EQ(box.SelAlignment(), rtfLeft);
  // The selection now runs into the centred, indented paragraph, so alignment and indent become
  // mixed.
  box.SetSelLength(12);  // into "three"
  EXPECT_EQ(box.SelAlignment(), std::nullopt);
  EXPECT_EQ(box.SelIndent(), std::nullopt);
  box.SetSelStart(5);  // the caret in "two"
  EXPECT_EQ(box.SelFontName(), "B");
  EXPECT_EQ(box.SelFontSize(), 12.0);
  EXPECT_EQ(box.SelBold(), true);
}

// Lines break between words; a word of more than kLongWord characters without a place to break
// makes the box break lines anywhere, however the word came: loaded, typed (a blank taken out
// between two halves) or pasted. Taking it out again brings back breaks between words.
TEST(RichTextBox, AWordTooLongForAnyLineMakesLinesBreakAnywhere) {
  const int longest = RichTextBox::kLongWord;
  const std::string half(static_cast<size_t>(longest / 2), 'W');
  const std::string words = "{\\rtf1 " + half + " " + half + "W and words\\par}";
  struct Case {
    std::string page;
    bool anywhere;
  };
  const Case cases[] = {
      {"{\\rtf1 Some short words\\par}", false},
      {"{\\rtf1 a " + std::string(static_cast<size_t>(longest), 'W') + " b\\par}", false},
      {"{\\rtf1 a " + std::string(static_cast<size_t>(longest) + 1, 'W') + " b\\par}", true},
      {"{\\rtf1 a\\par " + std::string(static_cast<size_t>(longest) * 5, 'W') + "\\par b}", true},
      {words, false},
  };
  for (const Case& c : cases) {
    RichTextBox box;
    box.SetTextRTF(c.page);
    EXPECT_EQ(box.wordWrapMode() == QTextOption::WrapAnywhere, c.anywhere) << c.page.substr(0, 30);
  }

  DropTarget box;
  box.SetTextRTF(words);
  box.SetSelStart(longest / 2);
  box.SetSelLength(1);
  // With an even kLongWord, removing the blank at index longest/2 joins the halves into longest+1
  // letters, one over the limit.
  box.SetSelText("");  // the blank between the halves: one word of 1001 characters
  EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
  box.selectAll();
  box.SetSelText("short words");
  EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QMimeData pasted;
  pasted.setText(QString(longest + 1, QChar('x')));
  box.insertFromMimeData(&pasted);
  EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
}

TEST(RichTextBox, ALockedBoxTakesNoDropButGivesItsSelection) {
  DropTarget box;
  box.SetTextRTF("{\\rtf1 text}");
  box.SetLocked(true);
  QMimeData dropped;
  dropped.setText("{\\rtf1 dropped}");
  EXPECT_FALSE(box.canInsertFromMimeData(&dropped));
  box.insertFromMimeData(&dropped);
  EXPECT_EQ(box.toPlainText().toStdString(), "text");
  box.selectAll();
  std::unique_ptr<QMimeData> copied(box.createMimeDataFromSelection());
  // rfind with position 0 checks for a prefix: even a locked box copies its selection out as RTF
  // source.
  EXPECT_EQ(copied->text().toStdString().rfind("{\\rtf1", 0), 0u);

  box.SetLocked(false);
  box.SetSelStart(4);
  // The caret at 4 is the end of "text". The dropped RTF source is parsed, so only its plain words
  // are inserted.
  box.insertFromMimeData(&dropped);
  EXPECT_EQ(box.toPlainText().toStdString(), "textdropped");
}

}  // namespace
}  // namespace plat
