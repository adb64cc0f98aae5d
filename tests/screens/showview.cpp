// Shows one view of a project file in the program's own project window, alone on the screen,
// with every View option on, until it is ended: for screen tests that look at views the main
// window cannot switch to yet.
// Usage: bym-show-view FILE.bym VIEW   (VIEW 1 plan, 2 front, 3 end, 4 section)
// The window's title is "View VIEW" once the view is drawn.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>

#include "core/modulestate.h"
#include "platform/desktopservices.h"
#include "tests/support/fakewindows.h"
#include "views/frmproject.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[2]).size() != 1 || argv[2][0] < '1' || argv[2][0] > '4') {
    std::fprintf(stderr, "usage: bym-show-view FILE.bym VIEW\n");
    return 2;
  }
  QApplication app(argc, argv);
  plat::InstallDesktopServices();
  const int view = argv[2][0] - '0';
  // Every View option on but the company logo.
  bym::test::FakeMainWindow main;
  main.options[bym::ViewOption::CompanyLogo] = false;
  bym::MainWindow = &main;
  bym::ProjectRecords.assign(2, bym::ProjectRecord{});
  bym::frmProject window(1, argv[1]);
  main.active = &window;
  if (!window.LoadFile()) return 1;
  bym::ActiveMetric = bym::ProjectRecords[1].Metric != 0;
  window.resize(1000, 760);
  window.show();
  QTimer::singleShot(200, &window, [&] {
    window.RedrawProjectView(view, false);
    window.setWindowTitle(QString("View %1").arg(view));
  });
  const int status = QApplication::exec();
  bym::MainWindow = nullptr;
  return status;
}
