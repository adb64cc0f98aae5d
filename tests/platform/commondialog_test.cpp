// The common dialogs: the control's properties, CancelError, default extensions and filters.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/commondialog.h"
#include "platform/printdialog.h"
#include "platform/printer.h"
#include "platform/runtime/filefilters.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

TEST(CommonDialog, SaveAddsTheDefaultExtensionAndCancelRaisesWhenAsked) {
  auto& ui = bym::test::Dialogs();
  CommonDialog d;
  d.DialogTitle = "Save";
  d.DefaultExt = "BYM";
  d.FileName = "/p/Project 1.bym";
  d.InitDir = "/p";
  ui.ExpectFileDialog(std::string("/p/Hall A"), "Save");
  d.ShowSave();
  EXPECT_EQ(d.FileName, "/p/Hall A.BYM");
  EXPECT_EQ(ui.fileDialogs().back().fileName, "/p/Project 1.bym");
  EXPECT_EQ(ui.fileDialogs().back().initDir, "/p");
  EXPECT_EQ(ui.fileDialogs().back().kind, FileDialogKind::Save);

  ui.ExpectFileDialog(std::string("/p/Hall A.bym"));
  d.ShowSave();
  EXPECT_EQ(d.FileName, "/p/Hall A.bym");

  ui.ExpectFileDialog(std::nullopt);
  d.ShowOpen();
  EXPECT_EQ(d.FileName, "");

  d.CancelError = true;
  ui.ExpectFileDialog(std::nullopt);
  try {
    d.ShowOpen();
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errCancelSelected);
  }
  ui.ExpectColorDialog(std::nullopt);
  EXPECT_THROW(d.ShowColor(), RuntimeError);
  ui.ExpectPrinterDialog(false);
  EXPECT_THROW(d.ShowPrinter(), RuntimeError);
}

TEST(CommonDialog, ColourAndFontComeBack) {
  auto& ui = bym::test::Dialogs();
  CommonDialog d;
  d.Color = 0xFF;
  ui.ExpectColorDialog(0x4080FF);
  d.ShowColor();
  EXPECT_EQ(d.Color, 0x4080FF);
  d.FontName = "Arial";
  d.FontSize = 8;
  ui.ExpectFontDialog(FontChoice{"Courier New", 10, true, false});
  d.ShowFont();
  EXPECT_EQ(d.FontName, "Courier New");
  EXPECT_EQ(d.FontSize, 10);
  EXPECT_TRUE(d.FontBold);
  ui.ExpectFontDialog(std::nullopt);
  d.ShowFont();  // cancelled without CancelError: nothing changes
  EXPECT_EQ(d.FontName, "Courier New");
  ui.ExpectPrinterDialog(true);
  d.ShowPrinter();
}

TEST(CommonDialog, FiltersAndExtensions) {
  EXPECT_EQ(QtNameFilters("Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*"), "Baymora Files (*.bym);;All Files (*)");
  EXPECT_EQ(QtNameFilters("Pictures|*.bmp;*.jpg"), "Pictures (*.bmp *.jpg)");
  EXPECT_EQ(QtNameFilters("PDF Format Files (*.PDF)|*.pdf|All Files (*.*)|*.*"), "PDF Format Files (*.pdf);;All Files (*)");
  EXPECT_EQ(QtNameFilters(""), "");
  EXPECT_EQ(WithDefaultExtension("/a/b", "dxf"), "/a/b.dxf");
  EXPECT_EQ(WithDefaultExtension("/a.d/b", "dxf"), "/a.d/b.dxf");
  EXPECT_EQ(WithDefaultExtension("/a/b.pdf", "dxf"), "/a/b.pdf");
  EXPECT_EQ(WithDefaultExtension("/a/b", ""), "/a/b");
  EXPECT_EQ(DefaultExtensionAsShown("BYM", "Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*"), "bym");
  EXPECT_EQ(DefaultExtensionAsShown("PDF", "PDF Format Files (*.PDF)|*.pdf|All Files (*.*)|*.*"), "pdf");
  EXPECT_EQ(DefaultExtensionAsShown("DXF", "Drawing Exchange Format Files (*.dxf)|*.dxf|All Files (*.*)|*.*"), "dxf");
  EXPECT_EQ(DefaultExtensionAsShown("pdf", "PDF Files (*.pdf)|*.pdf"), "pdf");
  EXPECT_EQ(DefaultExtensionAsShown("DXF", "Pictures|*.bmp;*.jpg|All Files (*.*)|*.*"), "DXF") << "no pattern names it";
  EXPECT_EQ(DefaultExtensionAsShown("DXF", ""), "DXF");
}

// The save dialog on the screen (Qt's, typed into and accepted as a user does), for the test that
// shows what it gives back.
class TypingIntoTheDialog : public CommonDialogBackend {
public:
  std::string typed;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    QFileDialog dialog;
    SetUpFileDialog(dialog, request);
    dialog.show();
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(typed));
    QMetaObject::invokeMethod(&dialog, "accept");
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }
  std::optional<int32_t> colorDialog(const ColorDialogRequest&) override { return std::nullopt; }
  std::optional<FontChoice> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
  std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> folderDialog(const FolderDialogRequest&) override { return std::nullopt; }
};

// A name saved without an extension gets the default one in the case the dialog's filter shows
// it, whether the dialog adds it (a name without a dot) or the program does (a name that starts
// with a dot has no extension here): a new project "myproj" is saved as "myproj.bym", which the
// project dialogs list, and "plan" or ".draw" beside a "plan.pdf" or ".draw.pdf" that exists is
// that file, asked about before it is replaced. A name the user typed with its extension in
// capitals is kept as typed.
TEST(CommonDialog, ASaveAddsTheExtensionAsTheFilterShowsIt) {
  const std::string folder = bym::test::MakeTempFolder("typed");
  for (const char* existing : {"/plan.pdf", "/.draw.pdf", "/X.BYM"}) bym::test::WriteFile(folder + existing, "kept");
  const char* const projects = "Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*";
  const char* const exportedPdf = "PDF Format Files (*.PDF)|*.pdf|All Files (*.*)|*.*";
  const char* const reportPdf = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
  const char* const dxf = "Drawing Exchange Format Files (*.dxf)|*.dxf|All Files (*.*)|*.*";
  struct Case {
    const char* defaultExt;
    const char* filter;
    const char* typed;
    const char* written;
    bool asked;  // before the file is replaced (Yes)
  };
  const Case cases[] = {
      {"BYM", projects, "myproj", "/myproj.bym", false},
      {"BYM", projects, "X.BYM", "/X.BYM", true},
      {"PDF", exportedPdf, "plan", "/plan.pdf", true},
      {"PDF", reportPdf, ".draw", "/.draw.pdf", true},
      {"DXF", dxf, "plan", "/plan.dxf", false},
  };
  TypingIntoTheDialog dialogs;
  SetCommonDialogBackend(&dialogs);
  auto& ui = bym::test::Dialogs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.typed = c.typed;
    CommonDialog d;
    d.DialogTitle = "Save";
    d.InitDir = folder;
    d.DefaultExt = c.defaultExt;
    d.Filter = c.filter;
    d.Flags = cdlOFNOverwritePrompt | cdlOFNPathMustExist;
    if (c.asked) ui.ExpectMessageBox(vbYes, ReplaceFileQuestion(folder + c.written));
    d.ShowSave();
    EXPECT_EQ(d.FileName, folder + c.written);
    EXPECT_EQ(ui.pending(), 0u);
  }
  SetCommonDialogBackend(&ui);
}

// A save dialog asks once before an existing file is replaced, about the file that will be
// written: the name it gives back with the default extension added where it has none (a name
// that starts with a dot has no extension here, while Qt's dialog takes ".draw" for one). Where
// both ".draw" and ".draw.DXF" exist, ".draw.DXF" alone is asked about; where only ".only" does,
// nothing is. No shows the dialog again on what was typed, Yes takes it; Enter and Escape answer
// No. Without the flag to ask, nothing is asked. Qt's own dialog asks nothing itself: it would ask
// about the name typed.
TEST(CommonDialog, TheFileThatWillBeWrittenIsAskedAboutOnce) {
  auto& ui = bym::test::Dialogs();
  const std::string folder = bym::test::MakeTempFolder("save");
  std::filesystem::create_directory(folder + "/a.d");
  for (const char* existing : {"/.draw", "/.draw.DXF", "/.only", "/plan.DXF", "/a.d/plan.DXF"})
    bym::test::WriteFile(folder + existing, "");
  struct Case {
    const char* chosen;
    long flags;
    const char* asked;  // the file asked about, "" for none
    std::vector<int> answers;  // to the question, each time it comes
    const char* again;         // the name chosen when the dialog comes again
    const char* written;
  };
  const long ask = cdlOFNOverwritePrompt | cdlOFNPathMustExist;
  const Case cases[] = {
      {"/.draw", ask, "/.draw.DXF", {vbYes}, nullptr, "/.draw.DXF"},
      {"/.draw", ask, "/.draw.DXF", {vbNo}, "/other", "/other.DXF"},
      {"/a.d/plan", ask, "/a.d/plan.DXF", {vbNo}, "/a.d/plan", "/a.d/plan.DXF"},
      {"/plan.DXF", ask, "/plan.DXF", {ScriptedUi::kPressEnter}, "/plan.DXF", "/plan.DXF"},
      {"/.draw", ask, "/.draw.DXF", {ScriptedUi::kPressEscape}, "/other", "/other.DXF"},
      {"/.draw", cdlOFNPathMustExist, "", {}, nullptr, "/.draw.DXF"},
      {"/plan.DXF", ask, "/plan.DXF", {vbYes}, nullptr, "/plan.DXF"},
      {"/plan.DXF", cdlOFNPathMustExist, "", {}, nullptr, "/plan.DXF"},
      {"/.only", ask, "", {}, nullptr, "/.only.DXF"},
      {"/new", ask, "", {}, nullptr, "/new.DXF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + (c.again ? std::string(" then ") + c.again : ""));
    CommonDialog d;
    d.DialogTitle = "Save";
    d.DefaultExt = "DXF";
    d.Flags = c.flags;
    const size_t boxes = ui.messageBoxes().size();
    ui.ExpectFileDialog(folder + c.chosen, "Save");
    if (!c.answers.empty()) ui.ExpectMessageBox(c.answers[0], ReplaceFileQuestion(folder + c.asked));
    if (c.again) {
      ui.ExpectFileDialog(folder + c.again, "Save");
      // The same name again is asked about again; Yes this time.
      if (std::string(c.again) == c.chosen) ui.ExpectMessageBox(vbYes, ReplaceFileQuestion(folder + c.written));
    }
    const size_t dialogs = ui.fileDialogs().size();
    d.ShowSave();
    EXPECT_EQ(d.FileName, folder + c.written);
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_EQ(ui.fileDialogs().size(), dialogs + (c.again ? 2 : 1));
    EXPECT_EQ(ui.messageBoxes().size(), boxes + c.answers.size() + (c.again && std::string(c.again) == c.chosen ? 1 : 0));
    if (c.again) {
      EXPECT_EQ(ui.fileDialogs().back().fileName, folder + c.chosen) << "shown again on what was typed";
    }
    if (!c.answers.empty()) {
      EXPECT_EQ(ui.messageBoxes().back().title, "Save");
    }
  }
  for (const long flags : {ask, long{cdlOFNPathMustExist}}) {
    QFileDialog dialog;
    SetUpFileDialog(dialog, FileDialogRequest{FileDialogKind::Save, "Save", folder, "", "", "DXF", flags});
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << flags;
  }
}

// Qt's print dialog gives the PDF file's name as it stands, adding no extension after the
// question it asks itself about an existing file: the file it asked about is the one written.
TEST(CommonDialog, ThePrintDialogAddsNoExtensionToItsFile) {
  const std::string folder = bym::test::MakeTempFolder("print");
  for (const std::string name : {"/plan", "/.draw", "/a.d/plan"}) {
    std::filesystem::create_directories(folder + "/a.d");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder + name));
    PrintDialog dialog(&printer);
    dialog.show();
    dialog.accept();
    EXPECT_EQ(printer.outputFileName().toStdString(), folder + name);
  }
}

// The print dialog names the PDF file printer as the print output set-up and the help pages do,
// and choosing it still prints to a PDF file.
TEST(CommonDialog, ThePrintDialogNamesThePdfPrinterAsTheProgramDoes) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PrintDialog dialog(&printer);
  dialog.show();
  QStringList entries;
  for (const QComboBox* list : dialog.findChildren<QComboBox*>()) {
    for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
  }
  EXPECT_TRUE(entries.contains(kPdfFilePrinterName)) << entries.join(", ").toStdString();
  EXPECT_FALSE(entries.contains("Print to File (PDF)"));
  dialog.accept();
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
}

TEST(CommonDialog, AnUnexpectedDialogFailsTheTest) {
  auto& ui = bym::test::Dialogs();
  std::vector<std::string> reported;
  auto saved = ui.onUnexpected;
  ui.onUnexpected = [&](const std::string& what) { reported.push_back(what); };
  CommonDialog d;
  d.DialogTitle = "Open";
  d.FileName = "x";
  d.ShowOpen();
  ui.onUnexpected = saved;
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("file dialog"), std::string::npos);
  EXPECT_EQ(d.FileName, "");
}

}  // namespace
}  // namespace plat
