#pragma once
// What the benchmarks share: an application object for text and widgets, no window shown; the
// default project, changed and computed.
#include <QApplication>

#include <cstdlib>
#include <functional>

#include "core/modulestate.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"

namespace bench {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
  }
}

// The built-in defaults as project 1 (its fonts at 8 pt), changed by `change`, computed; the
// project's window state is returned.
inline bym::ProjectWindowState ComputedProject(const std::function<void(bym::ProjectRecord&)>& change) {
  bym::ProjectRecords.assign(2, bym::ProjectRecord{});
  bym::ProjectRecord& record = bym::ProjectRecords[1];
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  change(record);
  bym::ProjectWindowState window;
  window.MDINumber = 1;
  window.ResetCustomLists();
  bym::Recalculate(record, window, true);
  return window;
}

}  // namespace bench
