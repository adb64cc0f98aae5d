// The installed printers and the printers' page set-up: the list with the PDF file printer last,
// the default printer, the sheet that turns with the orientation, settings refused one by one,
// and the PDF file printer that never leaves half a file where a good one was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/printers.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/scriptedprinters.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

class Printers : public ::testing::Test {
protected:
  void SetUp() override { SetPrinterSystem(&system_); }
  void TearDown() override {
    SetPrinter(nullptr);
    SetPrinterSystem(nullptr);
  }
  ScriptedPrinters system_;
};

using bym::test::ErrorOf;

TEST_F(Printers, ThePdfFilePrinterIsAlwaysInstalledLast) {
  ASSERT_EQ(plat::Printers().size(), 1u);
  EXPECT_EQ(plat::Printers()[0].DeviceName, "PDF File");
  system_.Add("Office Laser");
  system_.Add("Plotter A0");
  const auto printers = plat::Printers();
  ASSERT_EQ(printers.size(), 3u);
  EXPECT_EQ(printers[0].DeviceName, "Office Laser");
  EXPECT_EQ(printers[1].DeviceName, "Plotter A0");
  EXPECT_EQ(printers[2].DeviceName, "PDF File");
}

TEST_F(Printers, TheCurrentPrinterStartsAsTheDefaultOrTheFirst) {
  system_.Add("Office Laser");
  system_.Add("Plotter A0");
  system_.defaultName = "Plotter A0";
  EXPECT_EQ(Printer().DeviceName(), "Plotter A0");
  SetPrinter(nullptr);
  system_.defaultName = "plotter a0";  // names are told apart by case
  EXPECT_EQ(Printer().DeviceName(), "Office Laser");
  SetPrinter(nullptr);
  system_.Clear();
  EXPECT_EQ(Printer().DeviceName(), "PDF File");
  EXPECT_EQ(ErrorOf([] { MakePrinter({"Gone", "", ""}); }), errPrinterInfo);
}

TEST(PaperSizes, TwipsOfTheNamedSheets) {
  // 8.5 x 11 in, 8.5 x 14 in, 210 x 297 mm, 297 x 420 mm, 148 x 210 mm at 1440 twips an inch.
  EXPECT_EQ(PaperSizeTwips(vbPRPSLetter).width, 12240);
  EXPECT_EQ(PaperSizeTwips(vbPRPSLetter).height, 15840);
  EXPECT_EQ(PaperSizeTwips(vbPRPSLegal).height, 20160);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA4).width, 11906);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA4).height, 16838);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA3).height, 23811);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA5).width, 8391);
  EXPECT_EQ(PaperSizeTwips(vbPRPSUser).width, 0);
}

TEST(PrinterSetUp, TheSheetTurnsWithTheOrientationAndTakesANewPaper) {
  RecordingPrinter printer("Laser", vbPRPSLetter, vbPRORPortrait, 360);
  EXPECT_EQ(printer.PaperWidth(), 12240);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 12240 - 720);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 15840 - 720);
  printer.SetOrientation(vbPRORLandscape);
  EXPECT_EQ(printer.PaperWidth(), 15840);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 15840 - 720);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 12240 - 720);
  printer.SetPaperSize(vbPRPSA3);
  EXPECT_EQ(printer.PaperWidth(), 23811);
  EXPECT_EQ(printer.PaperHeight(), 16838);
  EXPECT_EQ(printer.PaperSize(), vbPRPSA3);
}

TEST(PrinterSetUp, UnknownCodesAndRefusedSettingsLeaveTheSettingAsItWas) {
  RecordingPrinter printer("Laser", vbPRPSA4, vbPRORPortrait, 0);
  printer.Refuse("Duplex");
  struct Case {
    const char* what;
    std::function<void()> set;
    int error;
  };
  const Case cases[] = {
      {"orientation 3", [&] { printer.SetOrientation(3); }, errInvalidProperty},
      {"paper code 2", [&] { printer.SetPaperSize(2); }, errInvalidProperty},
      {"no copies", [&] { printer.SetCopies(0); }, errInvalidProperty},
      {"duplex 4", [&] { printer.SetDuplex(4); }, errInvalidProperty},
      {"quality 0", [&] { printer.SetPrintQuality(0); }, errInvalidProperty},
      {"quality -5", [&] { printer.SetPrintQuality(-5); }, errInvalidProperty},
      {"colour 3", [&] { printer.SetColorMode(3); }, errInvalidProperty},
      {"bin 12", [&] { printer.SetPaperBin(12); }, errInvalidProperty},
      {"duplex refused", [&] { printer.SetDuplex(kDuplexLongEdge); }, errPrinterProperty},
  };
  const PrinterSetup before = printer.Setup();
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.set), c.error) << c.what;
  }
  EXPECT_EQ(printer.Orientation(), before.Orientation);
  EXPECT_EQ(printer.PaperSize(), before.PaperSize);
  EXPECT_EQ(printer.Duplex(), before.Duplex);
  EXPECT_EQ(printer.Copies(), before.Copies);
  printer.SetCopies(3);
  printer.SetPrintQuality(600);
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_EQ(printer.PrintQuality(), 600);
}

TEST(PdfFilePrinter, TheFileAppearsWhenTheDocumentEndsAndADroppedOneLeavesTheOldFile) {
  const std::string folder = bym::test::MakeTempFolder("pdf-printer");
  const std::string pdf = folder + "/plan.pdf";
  bym::test::WriteFile(pdf, "the good old file");
  {
    auto printer = MakePdfPrinter(pdf);
    EXPECT_EQ(printer->DeviceName(), "PDF File");
    EXPECT_EQ(printer->Port(), pdf);
    printer->Line(0, 0, 1440, 1440);
    EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file") << "nothing replaces the file before the end";
    printer->KillDoc();
  }
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no part file is left";

  auto printer = MakePdfPrinter(pdf, true);
  EXPECT_GT(printer->PaperWidth(), printer->PaperHeight());
  printer->Line(0, 0, 1440, 1440);
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(PdfFilePrinter, WithoutAFileItAsksWhenTheDocumentBegins) {
  const std::string folder = bym::test::MakeTempFolder("pdf-asked");
  auto& dialogs = bym::test::Dialogs();
  dialogs.ExpectFileDialog(std::nullopt, "Print to PDF File");
  auto dropped = MakePdfPrinter({});
  dropped->Line(0, 0, 1440, 1440);
  dropped->EndDoc();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << "a cancelled file is no document";

  dialogs.ExpectFileDialog(folder + "/asked", "Print to PDF File");
  auto printer = MakePdfPrinter({});
  printer->Line(0, 0, 1440, 1440);
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(folder + "/asked.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace plat
