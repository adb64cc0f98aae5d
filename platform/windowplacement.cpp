#include "platform/windowplacement.h"

#include <QApplication>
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

// The owner of a window that opens centred on it: the window of its parent widget, while that
// is on the screen.
const QWidget* OwnerOf(const QWidget& window) {
  const QWidget* parent = window.parentWidget();
  const QWidget* owner = parent ? parent->window() : nullptr;
  return owner && owner != &window && owner->isVisible() && !owner->isMinimized() ? owner : nullptr;
}

// Where the window's frame belongs: centred on its owner's frame when it opens so (in the middle
// of the available area of the owner's screen, or of the primary screen, without an owner), else
// where it is; in either case moved and made smaller as little as it takes to lie inside the
// available area of the screen it is then mostly on.
struct Destination {
  QMargins margins;
  QRect available;  // of the screen it belongs on
  QRect frame;      // the frame where it is
  QRect placed;     // the frame where it belongs
};

std::optional<Destination> DestinationOf(const QWidget& window, bool centred) {
  std::optional<Surroundings> around = SurroundingsOf(window);
  if (!around) return std::nullopt;
  const QRect frame = window.geometry().marginsAdded(around->margins);
  QRect wanted = frame;
  if (centred) {
    if (const QWidget* owner = OwnerOf(window)) {
      wanted.moveCenter(owner->frameGeometry().center());
    } else {
      const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
      if (screen) wanted.moveCenter(screen->availableGeometry().center());
    }
    if (QScreen* screen = QGuiApplication::screenAt(wanted.center())) around->available = screen->availableGeometry();
  }
  const QSize minimum = window.minimumSize().grownBy(around->margins);
  return Destination{around->margins, around->available, frame, PlaceInside(wanted, around->available, minimum)};
}

void Place(QWidget& window, bool centred) {
  if (!Placeable(window)) return;
  std::optional<Destination> to = DestinationOf(window, centred);
  if (!to) return;
  ShrinkScrollableContent(window, to->frame.size(), to->available.size());
  // The scroll area may have made the window smaller: where it belongs is worked out again.
  if (window.geometry().marginsAdded(to->margins) != to->frame) to = DestinationOf(window, centred);
  if (to && to->placed != to->frame) window.setGeometry(to->placed.marginsRemoved(to->margins));
}

// Keeps its window inside the screen while the window system places it after the program showed
// it, and opens a window that is to open centred on its owner there. The window is placed when
// the program shows it; then, once it is on the screen, again whenever its place, its size or its
// frame changes, in whatever order these come, until it lies where it belongs with the window
// manager's frame around it. On a busy machine the window manager may frame and place a window
// after the program placed it, and the window system's news of it may come late. Until the window
// is on the screen (exposed) the window manager is still framing and placing it, and the window
// system may tell of a place and a size from different moments (the size before the window's
// layout beside the place it has now): nothing is placed on that news. Each change is looked at
// once the events of the moment are handled.
//
// From then on the window is the user's, and so it is as soon as the user minimises or maximises
// it or the program moves it: whatever moves it later (the user with Alt and the mouse, with the
// keyboard, by its frame, to another monitor) leaves it there. A window restored from minimised
// is not shown anew; only the program showing it again, or asking again (KeepOnScreen), places
// it again.
class ScreenKeeper : public QObject {
public:
  static constexpr const char* kName = "ScreenKeeper";

  explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(kName);
    window.installEventFilter(this);
    WatchWindowSystem();
  }

  void OpenCentred() { centred_ = true; }

  // Places the window now and keeps it placed until it lies where it belongs.
  void PlaceNow() {
    settled_ = false;
    justPlaced_ = false;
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
          // A restore from minimised (told by the window system) is no new showing.
          if (!event->spontaneous()) PlaceNow();
          break;
        case QEvent::Move:
        case QEvent::Resize:
          if (settled_ || !OnScreen()) break;
          if (!event->spontaneous()) {
            settled_ = true;  // the program put it there
          } else {
            News();
          }
          break;
        case QEvent::WindowStateChange:
          // Minimised, maximised or made full-screen by the user.
          if (event->spontaneous() && (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            settled_ = true;
          break;
        case QEvent::WindowActivate:
          News();
          break;
        default:
          break;
      }
    } else if (watched == handle_ && !settled_) {
      // The window system's news that do not all reach the widget: the window on the screen,
      // its frame told or changed.
      const QMargins margins = MarginsOf(window_);
      if (event->type() == QEvent::Expose || margins != lastMargins_) {
        lastMargins_ = margins;
        News();
      }
    }
    return false;
  }

private:
  bool OnScreen() const { return window_.isVisible() && handle_ && handle_->isExposed(); }

  // The window manager has framed the window (a window without a frame has none to wait for).
  bool Framed() const {
    return !MarginsOf(window_).isNull() || window_.windowFlags().testFlag(Qt::FramelessWindowHint);
  }

  // The window system's own window, whose news do not all reach the widget.
  void WatchWindowSystem() {
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == handle_) return;
    handle_ = handle;
    handle->installEventFilter(this);
  }

  // News of the window from the window system: it is looked at again.
  void News() {
    justPlaced_ = false;
    LookLater();
  }

  void LookLater() {
    if (settled_ || lookPending_) return;
    lookPending_ = true;
    QTimer::singleShot(0, this, [this] {
      lookPending_ = false;
      Look();
    });
  }

  void Look() {
    WatchWindowSystem();
    lastMargins_ = MarginsOf(window_);
    if (settled_ || !OnScreen()) return;
    if (!Placeable(window_)) {
      settled_ = true;
      return;
    }
    const std::optional<Destination> to = DestinationOf(window_, centred_);
    if (to && to->placed != to->frame) {
      // Placed at the last look and not there yet: the window system's news will tell where it
      // went.
      if (justPlaced_) return;
      PlaceOwn();
      justPlaced_ = true;
      LookLater();
      return;
    }
    // Where it belongs, in its own frame: the window system has placed it.
    if (Framed()) settled_ = true;
  }

  void PlaceOwn() {
    placing_ = true;
    Place(window_, centred_);
    // A dialog left where it was not moved is centred by Qt over its parent at its showing; it
    // stays where it was placed.
    if (centred_) window_.setAttribute(Qt::WA_Moved);
    placing_ = false;
  }

  QWidget& window_;
  QPointer<QWindow> handle_;
  QMargins lastMargins_;
  bool centred_ = false;
  bool placing_ = false;
  bool settled_ = false;
  bool justPlaced_ = false;
  bool lookPending_ = false;
};

ScreenKeeper& KeeperOf(QWidget& window) {
  // Only a keeper bears this name among the window's own children.
  auto* keeper = static_cast<ScreenKeeper*>(window.findChild<QObject*>(ScreenKeeper::kName, Qt::FindDirectChildrenOnly));
  return keeper ? *keeper : *new ScreenKeeper(window);
}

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

void KeepOnScreen(QWidget& window) { KeeperOf(window).PlaceNow(); }

void OpenCentredOnOwner(QWidget& window) {
  ScreenKeeper& keeper = KeeperOf(window);
  keeper.OpenCentred();
  keeper.PlaceNow();
}

}  // namespace plat
