/*
 * Records the program-wide pointer and shows Hourglass as a pushed wait override cursor; any other
 * pointer pops it again.
 */
#include "platform/cursor.h"

#include <QApplication>
#include <QCursor>

namespace plat {
namespace {
MousePointer currentPointer = MousePointer::Default;
}

void SetScreenMousePointer(MousePointer pointer) {
  if (pointer == currentPointer) return;
  currentPointer = pointer;
  // Without a widgets application, the pointer is only recorded.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (pointer == MousePointer::Hourglass) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else QApplication::restoreOverrideCursor();
}

MousePointer ScreenMousePointer() { return currentPointer; }

}  // namespace plat
