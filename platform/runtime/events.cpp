#include "platform/runtime/events.h"

#include <QCoreApplication>

namespace plat {

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace plat
