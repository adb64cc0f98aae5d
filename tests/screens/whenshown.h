#pragma once
// For the programs the screen tests start: runs something once a window is on the screen (the
// window system has mapped and exposed it, in the window manager's frame where there is one), so
// that a window opened over it finds its owner where it stays.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace bym::test {

// Runs `then` once, after the events of the moment, when `window` (shown) is first exposed.
inline void WhenShown(QWidget& window, std::function<void()> then) {
  class Watcher : public QObject {
  public:
    Watcher(QWindow* handle, std::function<void()> then) : QObject(handle), then_(std::move(then)) {
      handle->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* handle = static_cast<QWindow*>(watched);
      if (event->type() == QEvent::Expose && handle->isExposed() && then_) {
        QTimer::singleShot(0, handle, std::exchange(then_, {}));
        deleteLater();
      }
      return false;
    }

  private:
    std::function<void()> then_;
  };
  window.winId();  // the window system's window, to watch
  new Watcher(window.windowHandle(), std::move(then));
}

}  // namespace bym::test
