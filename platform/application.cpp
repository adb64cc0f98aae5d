#include "platform/application.h"

#include <QThread>

#include "platform/runtime/commands.h"

namespace plat {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // The user's commands are handled on the GUI thread; another thread's events are none of them.
  if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
  const EventHandling handling;
  return QApplication::notify(receiver, event);
}

}  // namespace plat
