// Shows the print windows as the program shows them, until it is ended: for screen tests of the
// print output set-up and the printer chooser, which the main window cannot reach yet.
// Usage: bym-show-printing FILE.bym setup   (the plan of the file printed: its print output
//                                            set-up over the project window)
//        bym-show-printing chooser          (the printer chooser offering a PDF file, over a
//                                            window titled "Chooser Owner" as over a report)
// Each window opens once its owner is on the screen.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

#include "core/modulestate.h"
#include "output/frmplottersetup.h"
#include "output/frmprinterselect_common.h"
#include "platform/printer.h"
#include "platform/runtime/toolusage.h"
#include "tests/screens/whenshown.h"
#include "tests/support/fakewindows.h"
#include "views/frmproject.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: bym-show-printing FILE.bym setup | bym-show-printing chooser";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  const std::string what = argc >= 2 ? argv[argc - 1] : "";
  if (!(argc == 3 && what == "setup") && !(argc == 2 && what == "chooser")) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  QApplication app(argc, argv);
  // Every View option on but the company logo.
  bym::test::FakeMainWindow main;
  main.options[bym::ViewOption::CompanyLogo] = false;
  bym::MainWindow = &main;
  if (what == "chooser") {
    QWidget owner;
    owner.setWindowTitle("Chooser Owner");
    owner.setGeometry(60, 80, 900, 640);
    owner.show();
    bym::test::WhenShown(owner, [&] {
      bym::frmPrinterSelect_Common chooser(&owner);
      chooser.AllowPDF = true;
      chooser.Show();
      QApplication::quit();
    });
    QApplication::exec();
    bym::MainWindow = nullptr;
    return 0;
  }
  bym::ProjectRecords.assign(2, bym::ProjectRecord{});
  bym::frmProject window(1, argv[1]);
  main.active = &window;
  main.window = &window;
  if (!window.LoadFile()) return 1;
  bym::ActiveMetric = bym::ProjectRecords[1].Metric != 0;
  window.resize(1000, 760);
  window.setWindowTitle("Project");
  window.show();
  bym::RegisterPlotterSetup();
  bym::test::WhenShown(window, [&] {
    // As the Print command leaves it for an area wider than deep.
    plat::Printer().SetOrientation(plat::vbPRORLandscape);
    bym::OutputBusy = true;
    window.State().ZoomFactor = 1;
    window.RedrawProjectView(1, true);
    bym::OutputBusy = false;
  });
  const int status = QApplication::exec();
  bym::MainWindow = nullptr;
  return status;
}
