// Shows one view of a project file in the program's own project window, alone on the screen,
// with every View option on, until it is ended: for screen tests that look at views the main
// window cannot switch to yet.
// Usage: bym-show-view FILE.bym VIEW [WIDTHxHEIGHT]   (VIEW 1 plan, 2 front, 3 end, 4 section)
// The window's inner area is WIDTH by HEIGHT pixels (1000 by 760 unless given); its title is
// "View VIEW" once the view is drawn.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>

#include "core/modulestate.h"
#include "platform/desktopservices.h"
#include "platform/runtime/toolusage.h"
#include "tests/support/fakewindows.h"
#include "views/frmproject.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: bym-show-view FILE.bym VIEW [WIDTHxHEIGHT]";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  int width = 1000, height = 760;
  if ((argc != 3 && argc != 4) || std::string(argv[2]).size() != 1 || argv[2][0] < '1' || argv[2][0] > '4' ||
      (argc == 4 && (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width < 1 || height < 1))) {
    std::fprintf(stderr, "%s\n", kUsage);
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
  window.resize(width, height);
  window.show();
  QTimer::singleShot(200, &window, [&] {
    window.RedrawProjectView(view, false);
    window.setWindowTitle(QString("View %1").arg(view));
  });
  const int status = QApplication::exec();
  bym::MainWindow = nullptr;
  return status;
}
