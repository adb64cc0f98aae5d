#pragma once
// What the benchmarks share: a GUI application object for text, no window shown.
#include <QGuiApplication>

#include <cstdlib>

namespace bench {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

}  // namespace bench
