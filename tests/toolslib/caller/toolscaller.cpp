// A program of another maker that loads the tools library by its path and calls two of its
// functions that show something: ISBITSET with a bit beyond 63 (its "Bit too large" box) and
// SUPERVISORSOVERRIDE (its dialog). It runs a Qt widgets application, a Qt core application or
// none at all (MODE widgets, core or none). Whatever window comes up, it writes
// "shown: TITLE | LABEL / LABEL ..." on standard output and presses Escape in it; after each call
// it writes "returned: N".
// Usage: bym-tools-caller LIBRARY widgets|core|none
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/toolusage.h"

namespace {

constexpr const char* kUsage = "usage: bym-tools-caller LIBRARY widgets|core|none";

using IsBitSet = int16_t (*)(const int32_t* value, const int16_t* bit);
using SupervisorsOverride = int16_t (*)(const int32_t* parent, const int32_t* notRead, const int16_t* noEffect);

// Writes what each window that comes up shows and presses Escape in it.
void AnswerEveryDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool()) continue;
    dialog->setProperty("answered", true);
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
    }
    std::printf("shown: %s | %s\n", qPrintable(dialog->windowTitle()), qPrintable(texts.join(" / ")));
    std::fflush(stdout);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->focusWidget() ? dialog->focusWidget() : dialog, &escape);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  const std::string mode = argc == 3 ? argv[2] : "";
  if (mode != "widgets" && mode != "core" && mode != "none") {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  std::unique_ptr<QCoreApplication> application;
  QTimer watch;
  if (mode == "widgets") {
    application = std::make_unique<QApplication>(argc, argv);
    QObject::connect(&watch, &QTimer::timeout, &AnswerEveryDialog);
    watch.start(20);
  } else if (mode == "core") {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }

  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto isBitSet = reinterpret_cast<IsBitSet>(dlsym(library, "ISBITSET"));
  auto supervisors = reinterpret_cast<SupervisorsOverride>(dlsym(library, "SUPERVISORSOVERRIDE"));
  if (!isBitSet || !supervisors) {
    std::fprintf(stderr, "%s lacks ISBITSET or SUPERVISORSOVERRIDE\n", argv[1]);
    return 1;
  }
  const int32_t value = 5, noWindow = 0, unused = 0;
  const int16_t beyond = 99, noEffect = 0;
  std::printf("returned: %d\n", isBitSet(&value, &beyond));
  std::fflush(stdout);
  std::printf("returned: %d\n", supervisors(&noWindow, &unused, &noEffect));
  std::fflush(stdout);
  watch.stop();
  return 0;
}
