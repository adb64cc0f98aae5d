#pragma once
// What the tests of the print windows share: installed printers of their own (an office laser
// printer on letter paper with 0.25 in margins, the default, and a plotter), and a main window
// whose View options a test sets.
#include <gtest/gtest.h>

#include <set>

#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/printers.h"
#include "platform/scriptedprinters.h"
#include "tests/support/testsupport.h"

namespace bym::test {

class CheckedOptions : public MainWindowApi {
public:
  std::set<ViewOption> checked;
  QWidget* Window() override { return nullptr; }
  void SetFileName(const std::string&) override {}
  std::string FileName() const override { return {}; }
  bool ViewOptionChecked(ViewOption option) const override { return checked.count(option) > 0; }
  void SetStatusPanel(int, const std::string&) override {}
  void SetWhatIsIt(const std::string&) override {}
  void SetCoordinates(const std::string&) override {}
  void mnuFileSave_Click() override {}
};

class PrintWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetPrinterSystem(&printers_);
    printers_.Add("Office Laser");
    printers_.Add(plat::ScriptedPrinters::Entry{{"Plotter A0", "Test", "TEST:"}, plat::vbPRPSA3,
                                                plat::vbPRORLandscape, 360, {}});
    printers_.defaultName = "Office Laser";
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
  CheckedOptions main_;
  plat::ScriptedUi& dialogs_ = Dialogs();
};

}  // namespace bym::test
