// The printer set-up before printing: cancel changes nothing; a confirmed dialog makes the
// chosen printer current (names compared on their first 30 characters whatever their case, the
// last match winning) and puts the dialog's settings on it one by one, a paper size without a
// code by its size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "output/showprintersetup.h"
#include "platform/printers.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/scriptedprinters.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

class PrinterSetUpDialog : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetPrinterSystem(&system_);
    system_.Add("Office Laser");
    system_.Add(plat::ScriptedPrinters::Entry{{"Plotter A0", "Test", "TEST:"}, plat::vbPRPSA3, plat::vbPRORPortrait,
                                              360, {"Duplex"}});
    system_.defaultName = "Office Laser";
  }
  void TearDown() override {
    plat::SetPrinter(nullptr);
    plat::SetPrinterSystem(nullptr);
  }
  plat::PrinterChoice Choice(const std::string& name) {
    plat::PrinterChoice choice{name, plat::Printer().Setup(), {}};
    choice.setup.Orientation = plat::vbPRORLandscape;
    choice.setup.PaperSize = plat::vbPRPSA4;
    choice.setup.Copies = 2;
    choice.setup.Duplex = plat::kDuplexLongEdge;
    choice.setup.PrintQuality = 300;
    choice.setup.ColorMode = plat::vbPRCMMonochrome;
    choice.setup.PaperBin = plat::vbPRBNManual;
    return choice;
  }
  plat::ScriptedPrinters system_;
  plat::ScriptedUi& dialogs_ = test::Dialogs();
};

TEST_F(PrinterSetUpDialog, CancelLeavesThePrinterAndItsSettingsAsTheyWere) {
  plat::PrinterSurface* before = &plat::Printer();
  const plat::PrinterSetup setup = before->Setup();
  dialogs_.ExpectPrinterDialog(false);
  EXPECT_FALSE(ShowPrinterSetup(nullptr, plat::vbPRORLandscape, PD_PRINTSETUP));
  EXPECT_EQ(&plat::Printer(), before);
  EXPECT_EQ(plat::Printer().Orientation(), setup.Orientation);
  EXPECT_EQ(plat::Printer().PaperWidth(), 12240);
  // The dialog opened on the current printer with the caller's orientation and flags.
  ASSERT_EQ(dialogs_.printerDialogs().size(), 1u);
  const plat::PrinterDialogRequest& request = dialogs_.printerDialogs()[0];
  EXPECT_EQ(request.deviceName, "Office Laser");
  EXPECT_EQ(request.driverName, "Test");
  EXPECT_EQ(request.port, "TEST:");
  EXPECT_EQ(request.setup.Orientation, plat::vbPRORLandscape);
  EXPECT_EQ(request.setup.PaperSize, plat::vbPRPSLetter);
  EXPECT_EQ(request.flags, 64);
}

TEST_F(PrinterSetUpDialog, KeepingThePrinterKeepsItsObjectAndTakesTheSettings) {
  plat::PrinterSurface* before = &plat::Printer();
  dialogs_.ExpectPrinterDialog(Choice("office laser"));  // the same printer, another case
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  EXPECT_EQ(&plat::Printer(), before);
  EXPECT_EQ(system_.made, 1);
  const plat::PrinterSurface& printer = plat::Printer();
  EXPECT_EQ(printer.Orientation(), plat::vbPRORLandscape);
  EXPECT_EQ(printer.PaperSize(), plat::vbPRPSA4);
  EXPECT_EQ(printer.PaperWidth(), 16838) << "A4 lying on its side";
  EXPECT_EQ(printer.Copies(), 2);
  EXPECT_EQ(printer.Duplex(), plat::kDuplexLongEdge);
  EXPECT_EQ(printer.PrintQuality(), 300);
  EXPECT_EQ(printer.ColorMode(), plat::vbPRCMMonochrome);
  EXPECT_EQ(printer.PaperBin(), plat::vbPRBNManual);
}

// A0 chosen in the dialog, a size without a code, reaches the printer as that size; the next
// set-up starts from it.
TEST_F(PrinterSetUpDialog, ASizeWithoutACodeComesOverAsItsSize) {
  const plat::PaperSheet a0{841, 1189, plat::PaperSheet::Millimetre, "A0"};
  plat::PrinterChoice choice = Choice("Plotter A0");
  choice.setup.Orientation = plat::vbPRORPortrait;
  choice.setup.PaperSize = plat::vbPRPSUser;
  choice.setup.Sheet = a0;
  dialogs_.ExpectPrinterDialog(choice);
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  const plat::PrinterSurface& printer = plat::Printer();
  EXPECT_EQ(printer.DeviceName(), "Plotter A0");
  EXPECT_EQ(printer.PaperSize(), plat::vbPRPSUser);
  EXPECT_EQ(printer.Sheet(), a0);
  // 841 x 1189 mm at 1440 / 25.4 twips a millimetre, less 360 twips of margin on each side (to
  // half a pixel of the printer's 600 dots per inch).
  EXPECT_EQ(printer.PaperWidth(), 47679);
  EXPECT_EQ(printer.PaperHeight(), 67408);
  EXPECT_NEAR(printer.ScaleWidth(), 47679 - 720, 1.2);

  dialogs_.ExpectPrinterDialog(false);
  EXPECT_FALSE(ShowPrinterSetup(nullptr, plat::vbPRORLandscape, PD_PRINTSETUP));
  const plat::PrinterDialogRequest& request = dialogs_.printerDialogs().back();
  EXPECT_EQ(request.setup.PaperSize, plat::vbPRPSUser);
  EXPECT_EQ(request.setup.Sheet, a0);
}

TEST_F(PrinterSetUpDialog, AnotherPrinterBecomesCurrentAndARefusedSettingIsSkipped) {
  dialogs_.ExpectPrinterDialog(Choice("PLOTTER A0"));
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  const plat::PrinterSurface& printer = plat::Printer();
  EXPECT_EQ(printer.DeviceName(), "Plotter A0");
  EXPECT_EQ(printer.Duplex(), plat::kDuplexSimplex) << "the plotter refuses duplex";
  EXPECT_EQ(printer.Orientation(), plat::vbPRORLandscape);
  EXPECT_EQ(printer.PaperSize(), plat::vbPRPSA4);
  EXPECT_EQ(printer.Copies(), 2);
  EXPECT_EQ(printer.PaperBin(), plat::vbPRBNManual);
}

TEST_F(PrinterSetUpDialog, NamesAreToldApartOnTheirFirstThirtyCharacters) {
  const std::string stem = "Engineering Department Printer";  // 30 characters
  ASSERT_EQ(stem.size(), 30u);
  system_.Add(stem + " (first floor)");
  system_.Add(stem + " (second floor)");
  dialogs_.ExpectPrinterDialog(Choice(stem + " (FIRST FLOOR)"));
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  EXPECT_EQ(plat::Printer().DeviceName(), stem + " (second floor)") << "the later of two matches";

  // Now current, a name that differs after the 30th character keeps the printer.
  plat::PrinterSurface* before = &plat::Printer();
  dialogs_.ExpectPrinterDialog(Choice(stem + " (first floor)"));
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  EXPECT_EQ(&plat::Printer(), before);
}

TEST_F(PrinterSetUpDialog, AnUnknownPrinterKeepsTheCurrentOneAndThePdfFilePrinterTakesItsFile) {
  dialogs_.ExpectPrinterDialog(Choice("Printer That Left"));
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  EXPECT_EQ(plat::Printer().DeviceName(), "Office Laser");
  EXPECT_EQ(plat::Printer().Copies(), 2);

  plat::PrinterChoice pdf = Choice("PDF File");
  pdf.outputFile = test::ScratchFolder() + "/plan.pdf";
  dialogs_.ExpectPrinterDialog(pdf);
  EXPECT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORPortrait, PD_PRINTSETUP));
  EXPECT_EQ(plat::Printer().DeviceName(), "PDF File");
  EXPECT_EQ(plat::Printer().OutputFile(), pdf.outputFile);
  EXPECT_EQ(plat::Printer().Orientation(), plat::vbPRORLandscape);
  EXPECT_GT(plat::Printer().PaperWidth(), plat::Printer().PaperHeight());
}

}  // namespace
}  // namespace bym
