/*
 * Numbers windows from a counter, storing each handle both on the widget as a property and in a
 * map of guarded pointers, under one mutex. WindowFromHandle resolves handles through that map,
 * and the Desktop backend shows, hides or strips the Close command from the windows found that
 * way.
 */
#include "platform/windowhandle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include <map>
#include <mutex>

namespace plat {
namespace {

std::mutex handleMutex;
std::map<WindowHandle, QPointer<QWidget>> windows;
// Starting above 0 leaves 0 for a null window.
WindowHandle nextHandle = 0x100;

const char* const kHandleProperty = "baymoraWindowHandle";

// Refuses the closes that come from the window system; close() from the program passes.
class RefuseSystemClose : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      return true;
    }
    return false;
  }
};

}  // namespace

WindowHandle HandleOf(QWidget* window) {
  if (!window) return 0;
  std::lock_guard lock(handleMutex);
  const QVariant known = window->property(kHandleProperty);
  // A window asked again gets the handle stored on it, so it keeps one handle.
  if (known.isValid()) return known.toInt();
  const WindowHandle handle = nextHandle++;
  windows[handle] = window;
  window->setProperty(kHandleProperty, handle);
  return handle;
}

QWidget* WindowFromHandle(WindowHandle handle) {
  std::lock_guard lock(handleMutex);
  const auto it = windows.find(handle);
  if (it == windows.end()) return nullptr;
  // The QPointer is null once its widget is destroyed; the stale entry is erased.
  if (it->second.isNull()) {
    windows.erase(it);
    return nullptr;
  }
  return it->second.data();
}

namespace {

bool ShowWindow(WindowHandle handle, bool show) {
  QWidget* window = WindowFromHandle(handle);
  if (!window) return false;
  window->setVisible(show);
  return true;
}

bool RemoveClose(WindowHandle handle) {
  QWidget* window = WindowFromHandle(handle);
  if (!window || !window->isWindow()) return false;
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::FramelessWindowHint)) return false;
  if (flags.testFlag(Qt::CustomizeWindowHint)) {
    // Custom flags without a close button leave nothing to remove, so a second call adds no second
    // filter.
    if (!flags.testFlag(Qt::WindowCloseButtonHint)) return false;
  } else {
    // Until now the window system chose the title bar's buttons; name them ourselves, less Close.
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Window) flags |= Qt::WindowMinMaxButtonsHint;
  }
  flags |= Qt::CustomizeWindowHint;
  flags &= ~Qt::WindowCloseButtonHint;
  const bool wasVisible = window->isVisible();
  window->setWindowFlags(flags);  // hides the window
  // Parented to the window, the filter is deleted along with it.
  window->installEventFilter(new RefuseSystemClose(window));
  if (wasVisible) window->show();
  return true;
}

class Desktop : public WindowBackend {
public:
  bool showWindow(WindowHandle handle, bool show) override { return ShowWindow(handle, show); }
  bool removeCloseCommand(WindowHandle handle) override { return RemoveClose(handle); }
  void beep() override {
    // QApplication::beep needs a widget application; under a bare core application nothing sounds.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }
};

}  // namespace

WindowBackend& DesktopWindows() {
  static Desktop backend;
  return backend;
}

}  // namespace plat
