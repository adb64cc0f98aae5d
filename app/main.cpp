// The program's entry: the application object and the platform's GUI services, then the
// start-up of the program itself.
#include <QApplication>

#include <string>

#include "core/ui/startup.h"
#include "mainwindow/frmmain.h"
#include "platform/application.h"
#include "platform/desktopservices.h"
#include "platform/runtime/fileerrors.h"

int main(int argc, char** argv) {
  plat::IgnoreFileSizeSignal();
  plat::Application app(argc, argv);
  QApplication::setApplicationName("Baymora");
  QApplication::setQuitOnLastWindowClosed(true);
  plat::InstallDesktopServices();

  // The command line as one text: a project file name, quoted or not, may hold blanks.
  std::string commandLine;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) commandLine += ' ';
    commandLine += argv[k];
  }

  bym::frmMain* mainWindow = nullptr;
  bym::SetMainWindowFactory([&mainWindow] { return mainWindow = new bym::frmMain(); });
  if (!bym::Main(commandLine)) return 0;
  // A logout, or the system's request to end, asks the save questions as File > Exit does.
  mainWindow->AnswerCloseRequests();
  return QApplication::exec();
}
