#pragma once
// What the tests of the print windows share: installed printers of their own (an office laser
// printer on letter paper with 0.25 in margins, the default, and a plotter), and a main window
// whose View options a test sets.
#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/printers.h"
#include "platform/scriptedprinters.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"

namespace bym::test {

class PrintWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetPrinterSystem(&printers_);
    printers_.Add("Office Laser");
    printers_.Add(plat::ScriptedPrinters::Entry{{"Plotter A0", "Test", "TEST:"}, plat::vbPRPSA3,
                                                plat::vbPRORLandscape, 360, {}});
    printers_.defaultName = "Office Laser";
    main_.CheckOnly({});
    MainWindow = &main_;
    ActiveMetric = true;
    OutputBusy = false;
  }
  void TearDown() override {
    MainWindow = nullptr;
    ActiveMetric = true;
    OutputBusy = false;
    plat::SetPrinter(nullptr);
    plat::SetPrinterSystem(nullptr);
  }
  plat::ScriptedPrinters printers_;
  FakeMainWindow main_;
  plat::ScriptedUi& dialogs_ = Dialogs();
};

}  // namespace bym::test
