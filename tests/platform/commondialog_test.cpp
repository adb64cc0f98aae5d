// The common dialogs: the control's properties, CancelError, default extensions and filters.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>

#include "platform/commondialog.h"
#include "platform/printdialog.h"
#include "platform/printer.h"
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
  EXPECT_EQ(QtNameFilters(""), "");
  EXPECT_EQ(WithDefaultExtension("/a/b", "dxf"), "/a/b.dxf");
  EXPECT_EQ(WithDefaultExtension("/a.d/b", "dxf"), "/a.d/b.dxf");
  EXPECT_EQ(WithDefaultExtension("/a/b.pdf", "dxf"), "/a/b.pdf");
  EXPECT_EQ(WithDefaultExtension("/a/b", ""), "/a/b");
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
