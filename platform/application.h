#pragma once
// The program's application object: Qt's, and it marks the handling of each event as one command
// of the user's (platform/runtime/commands.h), so that what a command leaves for its end (an Abort
// that gave it up) comes as its handling returns.
#include <QApplication>

namespace plat {

class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plat
