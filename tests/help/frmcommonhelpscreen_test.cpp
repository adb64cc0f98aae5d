/*
 * Tests the help window frmCommonHelpScreen through the HelpWindowTest fixture, which opens a page
 * (optionally read-only), types keys, and selects ranges by character offset. Editing sets
 * rtfText->Tag to "Changed"; closing then asks "Save Changes", where Yes saves, No discards, and a
 * failed save keeps the window open. A read-only page turns off every path to a change but still
 * allows copying. The clipboard carries the RTF source of a selection, and placement is stored
 * under HelpSettings in twips. Printing runs through a common-dialog backend that the tests swap
 * for a recording one and restore at the end.
 */
#include "help/frmcommonhelpscreen.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/process.h"
#include "tests/help/helpwindowfixture.h"

namespace bym::test {
namespace {

using ::testing::HasSubstr;

// The plain text of the editor, so content can be checked without RTF markup.
std::string PlainText(const frmCommonHelpScreen& w) { return w.rtfText->toPlainText().toStdString(); }

TEST_F(HelpWindowTest, APageOpensWithItsTextPathAndMenus) {
  frmCommonHelpScreen& w = Open(page);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(w.windowTitle().toStdString(), "ZOR Help for Baymora");
  EXPECT_EQ(PlainText(w), "Heading\nSome bold and brown text.");
  // The first status panel shows the page's path.
  EXPECT_EQ(w.sbPanels[0]->text().toStdString(), page);
  // An empty Tag means there are no unsaved changes.
  EXPECT_EQ(w.rtfText->Tag, "");
  EXPECT_FALSE(w.tbToolBar->isHidden());
  EXPECT_TRUE(w.mnuViewToolbar->isChecked());
  EXPECT_TRUE(w.mnuViewStatusBar->isChecked());
  EXPECT_FALSE(w.rtfText->Locked());

  // Each menu is flattened to "caption: items", with separators as "-" and shortcuts appended
  // after "=", so a single comparison covers order, captions and keys.
  std::vector<std::string> menus;
  for (QAction* top : w.menuBar()->actions()) {
    std::string line = top->text().toStdString() + ":";
    for (QAction* a : top->menu()->actions())
      line += " " + (a->isSeparator() ? std::string("-") : a->text().toStdString() + (a->shortcut().isEmpty() ? "" : "=" + a->shortcut().toString().toStdString()));
    menus.push_back(line);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{
                       "&File: &Open... &Close - &Save Save &As... - Page Set&up... Print Pre&view &Print... - E&xit",
                       "&Edit: Cu&t=Ctrl+X &Copy=Ctrl+C &Paste=Ctrl+V",
                       "&View: &Toolbar Status &Bar",
                   }));
}

TEST_F(HelpWindowTest, AMissingPageOpensEmptyAndTheFirstSaveWritesIt) {
  const std::string missing = folder + "/Baymora-Glossary.byq";
  // The message is queued before Open, because loading is what shows it.
  Dialogs().ExpectMessageBox(plat::vbOK, "The help file for this project does not exist");
  frmCommonHelpScreen& w = Open(missing);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Baymora");
  EXPECT_EQ(PlainText(w), "");
  EXPECT_EQ(w.sbPanels[0]->text().toStdString(), missing);
  Type(Qt::Key_A, "A");
  Type(Qt::Key_B, "b");
  EXPECT_EQ(w.rtfText->Tag, "Changed");
  Dialogs().ExpectMessageBox(plat::vbYes, "Save Changes");
  EXPECT_TRUE(w.close());
  // The save question has this title and offers Yes and No.
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "CHANGES NOT SAVED");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbYesNo);
  ASSERT_TRUE(std::filesystem::exists(missing));

  // The page written opens with what was typed.
  frmCommonHelpScreen again;
  // A second window loads the page directly through Form_Load, without the fixture.
  again.HelpFileName = missing;
  ASSERT_TRUE(again.Form_Load());
  EXPECT_EQ(PlainText(again), "Ab");
  again.close();
}

TEST_F(HelpWindowTest, NoAsksToSaveNothingAndCloses) {
  frmCommonHelpScreen& w = Open(page);
  Type(Qt::Key_X, "x");
  Dialogs().ExpectMessageBox(plat::vbNo, "Save Changes");
  EXPECT_TRUE(w.close());
  // Answering No leaves the file byte for byte as the sample.
  EXPECT_EQ(ReadFile(page), kSamplePage);
}

// Whatever the user tries, a read-only page neither changes nor asks to be saved.
TEST_F(HelpWindowTest, AReadOnlyPageCannotBeChangedCutPastedOrSaved) {
  // The clipboard holds RTF, so any paste that got through would change the page.
  QGuiApplication::clipboard()->setText("{\\rtf1 pasted}");
  frmCommonHelpScreen& w = Open(page, true);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(w.tbToolBar->isHidden());
  EXPECT_FALSE(w.mnuViewToolbar->isChecked());
  // This RTF snapshot is compared after every attempt to edit.
  const std::string before = w.rtfText->TextRTF();

  // Offset 8 is just past "Heading" and its line break.
  Select(8, 4);  // "Some"
  Type(Qt::Key_Z, "z");
  Type(Qt::Key_Tab, "\t");
  Type(Qt::Key_Backtab, "", Qt::ShiftModifier);
  Type(Qt::Key_Delete);
  Type(Qt::Key_X, "", Qt::ControlModifier);
  Type(Qt::Key_V, "", Qt::ControlModifier);
  // Each disabled action is still triggered, and the handlers are called directly below, so the
  // handlers themselves must refuse the change.
  for (QAction* a : {w.mnuEditCut, w.mnuEditPaste, w.mnuFileSave, w.mnuFileSaveAs}) {
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    a->trigger();
  }
  w.mnuEditCut_Click();
  w.mnuEditPaste_Click();
  w.mnuFileSave_Click();
  w.mnuFileSaveAs_Click();
  // The toolbar can be shown, but what would change the page does nothing.
  w.mnuViewToolbar->trigger();
  EXPECT_FALSE(w.tbToolBar->isHidden());
  for (const char* key : {"Save", "Cut", "Paste", "Bold", "Italic", "Underline", "Align Left", "Center",
                          "Align Right", "Indent", "UnIndent"}) {
    EXPECT_FALSE(w.Button(key)->isEnabled()) << key;
    w.tbToolBar_ButtonClick(key);
  }
  // Each of the three toolbar boxes is set and its click handler called.
  for (int box = 0; box < 3; ++box) {
    EXPECT_FALSE(w.cmbFont[static_cast<size_t>(box)]->isEnabled());
    w.cmbFont[static_cast<size_t>(box)]->setCurrentIndex(0);
    w.cmbFont_Click(box);
  }
  EXPECT_EQ(w.rtfText->TextRTF(), before);

  // Copying still works.
  w.mnuEditCopy_Click();
  // Copying gives the RTF source, which ends with the selected word.
  EXPECT_THAT(QGuiApplication::clipboard()->text().toStdString(), HasSubstr(" Some}"));

  EXPECT_TRUE(w.close());  // no question
  EXPECT_EQ(ReadFile(page), kSamplePage);
}

TEST_F(HelpWindowTest, OpenReloadsThePageFromDiskWithoutAQuestion) {
  frmCommonHelpScreen& w = Open(page);
  Type(Qt::Key_Q, "q");
  ASSERT_EQ(w.rtfText->Tag, "Changed");
  // Open reloads from disk, dropping the typed "q" and clearing Tag.
  w.mnuFileOpen->trigger();
  EXPECT_EQ(PlainText(w), "Heading\nSome bold and brown text.");
  EXPECT_EQ(w.rtfText->Tag, "");
}

TEST_F(HelpWindowTest, SaveWritesThePageWithItsFormatting) {
  frmCommonHelpScreen& w = Open(page);
  Select(8, 4);
  // Italic is applied to "Some"; the saved file then has the italic control word just before it.
  w.tbToolBar_ButtonClick("Italic");
  ASSERT_EQ(w.rtfText->Tag, "Changed");
  w.mnuFileSave->trigger();
  EXPECT_EQ(w.rtfText->Tag, "");
  EXPECT_THAT(ReadFile(page), HasSubstr("\\i Some"));
  // No backup file with a trailing "~" is left beside the page.
  EXPECT_FALSE(std::filesystem::exists(folder + "/Baymora-1.byq~"));
}

TEST_F(HelpWindowTest, AFailedSaveOnClosingKeepsTheWindowOpen) {
  // A page inside a folder that does not exist: opening reports it as missing, and saving it
  // fails.
  const std::string unreachable = folder + "/no such folder/Baymora-1.byq";
  Dialogs().ExpectMessageBox(plat::vbOK, "does not exist");
  frmCommonHelpScreen& w = Open(unreachable);
  Type(Qt::Key_A, "a");
  Dialogs().ExpectMessageBox(plat::vbYes, "Save Changes");
  Dialogs().ExpectMessageBox(plat::vbOK, "could not be saved");
  // close returns false when the save fails, and the edit and its Tag stay.
  EXPECT_FALSE(w.close());
  EXPECT_FALSE(w.Closed());
  EXPECT_EQ(w.rtfText->Tag, "Changed");
  EXPECT_EQ(PlainText(w), "a");
  // Answering No on the second try discards the edit and closes.
  Dialogs().ExpectMessageBox(plat::vbNo, "Save Changes");
  EXPECT_TRUE(w.close());
}

TEST_F(HelpWindowTest, APageThatIsNotRichTextClosesTheWindowWithAMessage) {
  WriteFile(page, "just words\n");
  Dialogs().ExpectMessageBox(plat::vbOK, "Error - Invalid file format");
  frmCommonHelpScreen& w = Open(page);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "CONTACT TECHNICAL SUPPORT");
  // The window closes without asking to save and leaves the file as it was.
  EXPECT_TRUE(w.Closed());  // without asking to save
  EXPECT_EQ(ReadFile(page), "just words\n");
}

TEST_F(HelpWindowTest, ADevelopmentRunSkipsTheErrorsOfLoading) {
  // The flag is global and is cleared at the end so that later tests load normally.
  DeveloperMode = true;
  WriteFile(page, "just words\n");
  frmCommonHelpScreen& w = Open(page);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(w.Closed());
  DeveloperMode = false;
}

TEST_F(HelpWindowTest, ADamagedPageShowsWhatCouldBeRead) {
  // Two groups are opened and never closed.
  WriteFile(page, "{\\rtf1 Part of a {\\b page");
  Dialogs().ExpectMessageBox(plat::vbOK, "is damaged: the file ends before the text is complete");
  frmCommonHelpScreen& w = Open(page);
  EXPECT_TRUE(loaded);
  // The text that could be read is shown, and the load itself does not mark the page as changed.
  EXPECT_EQ(PlainText(w), "Part of a page");
  EXPECT_EQ(w.rtfText->Tag, "");
}

TEST_F(HelpWindowTest, PlacementIsReadAndStored) {
  frmCommonHelpScreen& w = Open(page);
  // Nothing stored: 1000, 1000, 6500 by 6500 twips, widened to show the toolbar's three boxes.
  EXPECT_EQ(w.pos(), QPoint(plat::Pixels(1000), plat::Pixels(1000)));
  EXPECT_EQ(w.height(), plat::Pixels(6500));
  EXPECT_GT(w.width(), plat::Pixels(6500));
  // The third box, for colour, must end within the central widget.
  EXPECT_LE(w.cmbFont[2]->geometry().right(), w.centralWidget()->width()) << "the colour box in sight";
  // Both moves and resizes are given in twips through Pixels, so each value reads back as the same
  // number of twips.
  w.move(plat::Pixels(1500), plat::Pixels(900));
  w.resize(plat::Pixels(7200), plat::Pixels(5400));
  EXPECT_TRUE(w.close());
  EXPECT_EQ(plat::GetSetting("HelpSettings", "MainLeft"), "1500");
  EXPECT_EQ(plat::GetSetting("HelpSettings", "MainTop"), "900");
  EXPECT_EQ(plat::GetSetting("HelpSettings", "MainWidth"), "7200");
  EXPECT_EQ(plat::GetSetting("HelpSettings", "MainHeight"), "5400");

  // Read-only, without its toolbar: the window takes the stored placement as it is.
  frmCommonHelpScreen& again = Open(page, true);
  EXPECT_EQ(again.pos(), QPoint(plat::Pixels(1500), plat::Pixels(900)));
  EXPECT_EQ(again.size(), QSize(plat::Pixels(7200), plat::Pixels(5400)));
  // The move happens just before minimising, and the check below shows it is not stored.
  again.move(0, 0);
  again.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(again.close());
  EXPECT_EQ(plat::GetSetting("HelpSettings", "MainLeft"), "1500");  // a minimised window stores nothing
}

// A read-only page (the Welcome page, which the program opens first) stores a width narrower
// than the toolbar; an editable page opened next is as wide as its toolbar, its colour box in
// sight. A stored width wider than that is kept.
TEST_F(HelpWindowTest, AnEditablePageOpensAtLeastAsWideAsItsToolbar) {
  frmCommonHelpScreen& welcome = Open(page, true);
  // 433 pixels, stored as WholeTwips(433).
  welcome.resize(433, welcome.height());
  EXPECT_TRUE(welcome.close());
  ASSERT_EQ(plat::GetSetting("HelpSettings", "MainWidth"), std::to_string(plat::WholeTwips(433)));

  frmCommonHelpScreen& editable = Open(page);
  // frame is the part of the window's width outside the central widget, so the editable window is
  // exactly as wide as its toolbar plus that frame.
  const int frame = editable.width() - editable.centralWidget()->width();
  EXPECT_EQ(editable.width(), editable.tbToolBar->width() + frame);
  EXPECT_GT(editable.width(), 433);
  EXPECT_LE(editable.cmbFont[2]->geometry().right(), editable.centralWidget()->width()) << "the colour box in sight";
  // A width 200 pixels past what the toolbar needs is stored and kept on the next open.
  const int wide = editable.width() + 200;
  editable.resize(wide, editable.height());
  EXPECT_TRUE(editable.close());

  EXPECT_EQ(Open(page).width(), wide);
}

TEST_F(HelpWindowTest, TheTextBoxFollowsToolbarAndStatusBar) {
  frmCommonHelpScreen& w = Open(page);
  const QRect withBoth = w.rtfText->geometry();
  // The left margin is 10 twips.
  EXPECT_EQ(withBoth.left(), plat::Pixels(10));
  EXPECT_GT(withBoth.top(), w.tbToolBar->height());

  w.mnuViewToolbar->trigger();  // hidden: the box moves up at once
  EXPECT_TRUE(w.tbToolBar->isHidden());
  EXPECT_EQ(w.rtfText->geometry().top(), plat::Pixels(10));
  const int height = w.rtfText->height();

  w.mnuViewStatusBar->trigger();  // hidden: the box keeps its height until the next resize
  EXPECT_TRUE(w.sbStatusBar->isHidden());
  EXPECT_EQ(w.rtfText->height(), height);
  w.resize(w.width(), w.height() + 15);
  // The layout is activated first, so that LayoutControls sees the new size.
  w.layout()->activate();
  w.LayoutControls();  // as the resize does on screen
  EXPECT_GT(w.rtfText->height(), height);
  // The bottom margin equals the left one.
  EXPECT_NEAR(w.centralWidget()->height() - w.rtfText->geometry().bottom() - 1, plat::Pixels(10), 1);
}

TEST_F(HelpWindowTest, EscapeClosesTheWindowAndTabInsertsATab) {
  frmCommonHelpScreen& w = Open(page);
  Select(8, 4);
  Type(Qt::Key_Tab, "\t");
  Type(Qt::Key_Backtab, "", Qt::ShiftModifier);
  // Tab replaced "Some" with a tab, and Shift+Tab inserted a second tab instead of removing one.
  EXPECT_EQ(PlainText(w), "Heading\n\t\t bold and brown text.");
  Dialogs().ExpectMessageBox(plat::vbNo, "Save Changes");
  // Escape closes the window, which asks to save; No is queued as the answer.
  Type(Qt::Key_Escape);
  EXPECT_TRUE(w.Closed());
}

// Clipboard: the selection as its RTF source, in plain text; a paste is read as RTF.
TEST_F(HelpWindowTest, CutCopyAndPasteCarryTheFormatting) {
  frmCommonHelpScreen& w = Open(page);
  // Offset 13 skips "Heading", the line break and "Some ".
  Select(13, 4);  // "bold"
  w.mnuEditCopy->trigger();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_THAT(copied, ::testing::StartsWith("{\\rtf1"));
  EXPECT_THAT(copied, HasSubstr("\\b bold}"));

  Select(0, 7);  // "Heading"
  w.mnuEditPaste->trigger();
  // The pasted RTF replaces "Heading" with "bold" and keeps it bold.
  EXPECT_EQ(PlainText(w), "bold\nSome bold and brown text.");
  Select(0, 4);
  EXPECT_EQ(w.rtfText->SelBold(), true);

  Select(5, 4);  // "Some"
  w.mnuEditCut->trigger();
  EXPECT_EQ(PlainText(w), "bold\n bold and brown text.");
  EXPECT_THAT(QGuiApplication::clipboard()->text().toStdString(), HasSubstr(" Some}"));

  QGuiApplication::clipboard()->setText("plain {text}");
  // Select(0) only places the caret; text that is not RTF is inserted as it stands, braces
  // included.
  Select(0);
  w.tbToolBar_ButtonClick("Paste");
  EXPECT_EQ(PlainText(w), "plain {text}bold\n bold and brown text.");
}

// A printer dialog that records what it was asked and answers as told.
class RecordingPrinterDialog : public plat::CommonDialogBackend {
public:
  // When false, the dialog returns nothing, as if the user cancelled.
  bool answer = true;
  std::vector<plat::PrinterDialogRequest> requests;
  std::optional<std::string> fileDialog(const plat::FileDialogRequest&) override { return std::nullopt; }
  std::optional<int32_t> colorDialog(const plat::ColorDialogRequest&) override { return std::nullopt; }
  std::optional<plat::FontChoice> fontDialog(const plat::FontDialogRequest&) override { return std::nullopt; }
  std::optional<plat::PrinterChoice> printerDialog(const plat::PrinterDialogRequest& r) override {
    requests.push_back(r);
    if (!answer) return std::nullopt;
    // The choice echoes the request's setup flag back.
    return plat::PrinterChoice{std::string(), r.setup, std::string()};
  }
  std::optional<std::string> folderDialog(const plat::FolderDialogRequest&) override { return std::nullopt; }
};

std::string PdfText(const std::string& pdf) {
  const std::string pdftotext = plat::FindProgram("pdftotext");
  // Without pdftotext the marker text cannot match any expected string, so the check fails rather
  // than passing.
  if (pdftotext.empty()) return "(pdftotext missing)";
  const std::string out = pdf + ".txt";
  plat::RunProgram({pdftotext, pdf, out}, kProgramWait);
  std::string text = ReadFile(out);
  // Form feeds and newlines are removed so that page and line breaks do not affect the comparison.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\f' || c == '\n'; }), text.end());
  return text;
}

TEST_F(HelpWindowTest, PrintPrintsTheSelectionOrTheWholePage) {
  RecordingPrinterDialog dialog;
  plat::SetCommonDialogBackend(&dialog);
  frmCommonHelpScreen& w = Open(page);
  // Printing to a PDF file lets the printed text be read back.
  w.Printer().setOutputFormat(QPrinter::PdfFormat);

  const std::string selection = folder + "/selection.pdf";
  w.Printer().setOutputFileName(QString::fromStdString(selection));
  Select(13, 4);
  w.mnuFilePrint->trigger();
  ASSERT_EQ(dialog.requests.size(), 1u);
  // With a selection the request asks for the selection; after Select(3), which selects nothing,
  // it asks for all pages.
  EXPECT_EQ(dialog.requests[0].flags, plat::cdlPDReturnDC | plat::cdlPDNoPageNums | plat::cdlPDSelection);
  EXPECT_EQ(PdfText(selection), "bold");

  const std::string whole = folder + "/whole.pdf";
  w.Printer().setOutputFileName(QString::fromStdString(whole));
  Select(3);
  w.tbToolBar_ButtonClick("Print");
  EXPECT_EQ(dialog.requests.back().flags, plat::cdlPDReturnDC | plat::cdlPDNoPageNums | plat::cdlPDAllPages);
  EXPECT_EQ(PdfText(whole), "HeadingSome bold and brown text.");

  const std::string cancelled = folder + "/cancelled.pdf";
  w.Printer().setOutputFileName(QString::fromStdString(cancelled));
  dialog.answer = false;
  w.mnuFilePrint->trigger();
  // A cancelled dialog prints nothing.
  EXPECT_FALSE(std::filesystem::exists(cancelled));

  w.mnuFilePageSetup->trigger();  // the same dialog; nothing is printed
  // There are four requests: two prints, the cancelled print and the page setup.
  EXPECT_EQ(dialog.requests.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(cancelled));
  // The local recording dialog is about to go away, so the fixture's dialogs are put back.
  plat::SetCommonDialogBackend(&Dialogs());
}

// A page printed into a PDF file that cannot be written leaves the file as it was (the window
// ignores a failed print): one made read-only, a disk that fills up, and a pipe, which is not
// waited on. The printer keeps the file it was given.
TEST_F(HelpWindowTest, APrintThatCannotBeWrittenLeavesTheFile) {
  RecordingPrinterDialog dialog;
  plat::SetCommonDialogBackend(&dialog);
  frmCommonHelpScreen& w = Open(page);
  w.Printer().setOutputFormat(QPrinter::PdfFormat);
  const std::string kept = folder + "/kept.pdf", pipe = folder + "/pipe.pdf";
  WriteFile(kept, "the page printed before");
  // A named pipe that has no reader; printing into it must not wait.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto print = [&] { w.mnuFilePrint->trigger(); };
  struct Case {
    const char* what;
    // The path is held by reference to kept or pipe, both of which outlive the cases.
    const std::string& path;
    std::function<void()> play;
  };
  // WithReadOnlyFile and WithFileSizeLimit wrap the same print; the size limit is 100.
  const Case cases[] = {
      {"a file made read-only", kept, [&] { WithReadOnlyFile(kept, print); }},
      {"a full disk", kept, [&] { WithFileSizeLimit(100, print); }},
      {"a pipe", pipe, print},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Printer().setOutputFileName(QString::fromStdString(c.path));
    c.play();
    // After each case the printer still holds the file name it was given.
    EXPECT_EQ(w.Printer().outputFileName().toStdString(), c.path);
  }
  EXPECT_EQ(ReadFile(kept), "the page printed before");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  std::vector<std::string> printed;  // nothing beside the two files
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".pdf") != std::string::npos) printed.push_back(name);
  }
  std::sort(printed.begin(), printed.end());
  // No temporary PDF is left in the folder.
  EXPECT_EQ(printed, (std::vector<std::string>{"kept.pdf", "pipe.pdf"}));
  plat::SetCommonDialogBackend(&Dialogs());
}

TEST_F(HelpWindowTest, SaveAsIsNotThereYet) {
  frmCommonHelpScreen& w = Open(page);
  Dialogs().ExpectMessageBox(plat::vbOK, "Not here yet");
  w.mnuFileSaveAs->trigger();
}

}  // namespace
}  // namespace bym::test
