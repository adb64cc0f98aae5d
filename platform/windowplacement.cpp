#include "platform/windowplacement.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat {

namespace {

// The window manager's frame around a window as the window system tells it, null before the
// window has one. While the window manager frames a window the window system may measure the
// frame against a size the window had before (a frame hundreds of pixels wide on the right): a
// side below 0 or wider than an eighth of the screen is no frame yet.
QMargins MarginsOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!window.isVisible() || !handle || !screen) return {};
  const QMargins margins = handle->frameMargins();
  const QSize area = screen->availableGeometry().size();
  const int widest = std::min(area.width(), area.height()) / 8;
  for (const int side : {margins.left(), margins.top(), margins.right(), margins.bottom()}) {
    if (side < 0 || side > widest) return {};
  }
  return margins;
}

// The window's own frame once the window manager has given it one; before that, the frame of
// another window of the program (the window manager frames them alike).
QMargins FrameMargins(const QWidget& window) {
  const QMargins own = MarginsOf(window);
  if (!own.isNull()) return own;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window) continue;
    const QMargins theirs = MarginsOf(*other);
    if (!theirs.isNull()) return theirs;
  }
  return {};
}

constexpr const char* kScrollableName = "ScrollableWhenSmall";

// As large as its content, where a scroll area would ask for no more than a part of the screen.
class ContentSizedScrollArea : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame);
  }
};

// A window of a fixed size larger than `available` that holds a scroll area made for it: the
// area is made smaller by the excess, and the window with it.
void ShrinkScrollableContent(QWidget& window, const QSize& frame, const QSize& available) {
  const QSize excess(std::max(0, frame.width() - available.width()), std::max(0, frame.height() - available.height()));
  if (excess.isNull() || window.minimumSize() != window.maximumSize()) return;
  auto* area = window.findChild<QScrollArea*>(kScrollableName);
  if (!area) return;
  const QSize least = area->minimumSizeHint();
  area->setMaximumSize((area->size() - excess).expandedTo(least));
  if (window.layout()) window.layout()->activate();
}

// A window that can be placed: a top-level window on show in its normal state.
bool Placeable(const QWidget& window) {
  return window.isWindow() && window.isVisible() && !window.isMaximized() && !window.isFullScreen() &&
         !window.isMinimized();
}

// The frame (taken from the program's other windows while the window has none of its own) and
// the available area of the screen the window is mostly on.
struct Surroundings {
  QMargins margins;
  QRect available;
};

std::optional<Surroundings> SurroundingsOf(const QWidget& window) {
  QMargins margins = FrameMargins(window);
  // At a scale factor with a fraction the frame is told in the program's pixels rounded (a title
  // bar of 20 screen pixels is 13.33 at 1.5): a pixel more on each framed side keeps it inside.
  const qreal ratio = window.devicePixelRatioF();
  if (ratio != std::floor(ratio)) {
    auto more = [](int side) { return side > 0 ? side + 1 : side; };
    margins = QMargins(more(margins.left()), more(margins.top()), more(margins.right()), more(margins.bottom()));
  }
  QScreen* screen = QGuiApplication::screenAt(window.geometry().marginsAdded(margins).center());
  if (!screen) screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return Surroundings{margins, screen->availableGeometry()};
}

// True when the window, its frame included, lies where PlaceInside would leave it.
bool LiesInside(const QWidget& window) {
  if (!Placeable(window)) return true;
  const std::optional<Surroundings> around = SurroundingsOf(window);
  if (!around) return true;
  const QRect frame = window.geometry().marginsAdded(around->margins);
  return PlaceInside(frame, around->available, window.minimumSize().grownBy(around->margins)) == frame;
}

void Place(QWidget& window) {
  if (!Placeable(window)) return;
  const std::optional<Surroundings> around = SurroundingsOf(window);
  if (!around) return;
  const QMargins margins = around->margins;
  ShrinkScrollableContent(window, window.geometry().marginsAdded(margins).size(), around->available.size());
  const QRect frame = window.geometry().marginsAdded(margins);
  const QSize minimum = window.minimumSize().grownBy(margins);
  const QRect placed = PlaceInside(frame, around->available, minimum);
  if (placed != frame) window.setGeometry(placed.marginsRemoved(margins));
}

// The mouse pointer on the window's frame, its title bar or a border (or a few pixels off it):
// where the window manager lets the user move and size a window.
bool PointerOnFrame(const QWidget& window) {
  constexpr int kNear = 4;
  const QRect inner = window.geometry();
  const QRect frame = inner.marginsAdded(MarginsOf(window));
  const QPoint pointer = QCursor::pos();
  return frame.adjusted(-kNear, -kNear, kNear, kNear).contains(pointer) &&
         !inner.adjusted(kNear, kNear, -kNear, -kNear).contains(pointer);
}

// Keeps its window inside the screen from each showing until the user moves or sizes it. The
// window is placed when it is shown; then, once it is on the screen, again whenever its place,
// its size or its frame changes, in whatever order these come. On a busy machine the window
// manager may frame and place a window after the program placed it, and the window system's
// news of it may come late. Until the window is on the screen (exposed) the window manager is
// still framing and placing it, and the window system may tell of a place and a size from
// different moments (the size before the window's layout beside the place it has now): nothing
// is placed on that news. Each change is looked at once the events of the moment are handled.
//
// Whose move it is, once the window is on the screen:
// - a move or size by the program itself is a place it chose: the window is left there (until
//   the program asks again, KeepOnScreen, or shows it anew);
// - a move or size told by the window system that leaves the window reaching past the screen is
//   the user's when the mouse pointer is on the window's frame, where the window manager lets
//   the user move and size windows: the window is left there from then on. Otherwise it is the
//   window manager's own placement, or news of an older place, and the window is placed again.
class ScreenKeeper : public QObject {
public:
  static constexpr const char* kName = "ScreenKeeper";

  explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(kName);
    window.installEventFilter(this);
    WatchWindowSystem();
  }

  // Places the window now and keeps it placed from here on.
  void PlaceNow() {
    released_ = false;
    WatchWindowSystem();
    if (!window_.isVisible()) return;
    PlaceOwn();
    LookLater();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The moves and sizes of a placement of its own are none of the window's news.
    if (placing_) return false;
    if (watched == &window_) {
      switch (event->type()) {
        case QEvent::Show:
          PlaceNow();
          break;
        case QEvent::Move:
        case QEvent::Resize:
          if (!OnScreen()) break;
          if (!event->spontaneous()) {
            released_ = true;  // the program put it there
          } else {
            LookLater();
          }
          break;
        case QEvent::WindowActivate:
          LookLater();
          break;
        default:
          break;
      }
    } else if (watched == handle_ && !released_) {
      // The window system's news that do not all reach the widget: the window on the screen,
      // its frame told or changed.
      const QMargins margins = MarginsOf(window_);
      if (event->type() == QEvent::Expose || margins != lastMargins_) {
        lastMargins_ = margins;
        LookLater();
      }
    }
    return false;
  }

private:
  bool OnScreen() const { return window_.isVisible() && handle_ && handle_->isExposed(); }

  // The window system's own window, whose news do not all reach the widget.
  void WatchWindowSystem() {
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == handle_) return;
    handle_ = handle;
    handle->installEventFilter(this);
  }

  void LookLater() {
    if (released_ || lookPending_) return;
    lookPending_ = true;
    QTimer::singleShot(0, this, [this] {
      lookPending_ = false;
      Look();
    });
  }

  void Look() {
    WatchWindowSystem();
    lastMargins_ = MarginsOf(window_);
    if (released_ || !OnScreen() || LiesInside(window_)) return;
    if (!lastMargins_.isNull() && PointerOnFrame(window_)) {
      released_ = true;  // the user moves or sizes it
      return;
    }
    PlaceOwn();
  }

  void PlaceOwn() {
    placing_ = true;
    Place(window_);
    placing_ = false;
  }

  QWidget& window_;
  QPointer<QWindow> handle_;
  QMargins lastMargins_;
  bool placing_ = false;
  bool released_ = false;
  bool lookPending_ = false;
};

}  // namespace

QRect PlaceInside(const QRect& frame, const QRect& available, const QSize& minimum) {
  const int width = std::max(std::min(frame.width(), available.width()), minimum.width());
  const int height = std::max(std::min(frame.height(), available.height()), minimum.height());
  const int left = std::max(std::min(frame.left(), available.left() + available.width() - width), available.left());
  const int top = std::max(std::min(frame.top(), available.top() + available.height() - height), available.top());
  return {left, top, width, height};
}

QWidget* ScrollableWhenSmall(QWidget* content, QWidget* parent) {
  auto* area = new ContentSizedScrollArea(parent);
  area->setObjectName(kScrollableName);
  area->setFrameShape(QFrame::NoFrame);
  // A click on the content goes where it went without the area: the area takes no focus.
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidgetResizable(true);
  area->setWidget(content);
  return area;
}

void KeepOnScreen(QWidget& window) {
  // Only a keeper bears this name among the window's own children.
  auto* keeper = static_cast<ScreenKeeper*>(window.findChild<QObject*>(ScreenKeeper::kName, Qt::FindDirectChildrenOnly));
  if (!keeper) keeper = new ScreenKeeper(window);
  keeper->PlaceNow();
}

}  // namespace plat
