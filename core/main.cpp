// The program's entry: the application object, then the start-up of the program itself.
#include <QApplication>

#include <string>

#include "core/startup.h"
#include "mainwindow/frmmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Baymora");
  QApplication::setQuitOnLastWindowClosed(true);

  // The command line as one text, as the original program received it.
  std::string commandLine;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) commandLine += ' ';
    commandLine += argv[k];
  }

  bym::SetMainWindowFactory([] { return new bym::frmMain(); });
  if (!bym::Main(commandLine)) return 0;
  return QApplication::exec();
}
