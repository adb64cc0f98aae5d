#include "platform/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

QMargins MarginsOf(const QWidget& window) {
  if (!window.isVisible()) return {};
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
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

void Place(QWidget& window) {
  if (!window.isWindow() || window.isMaximized() || window.isFullScreen() || window.isMinimized()) return;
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
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  ShrinkScrollableContent(window, window.geometry().marginsAdded(margins).size(), available.size());
  const QRect frame = window.geometry().marginsAdded(margins);
  const QSize minimum = window.minimumSize().grownBy(margins);
  const QRect placed = PlaceInside(frame, available, minimum);
  if (placed != frame) window.setGeometry(placed.marginsRemoved(margins));
}

// Places its window when it is shown, and once more when the window manager has framed it
// (known by the time the window is first activated, moved or sized after showing).
class ScreenKeeper : public QObject {
public:
  static constexpr const char* kName = "ScreenKeeper";

  explicit ScreenKeeper(QWidget& window) : QObject(&window) {
    setObjectName(kName);
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Show:
        Place(*window);
        framed_ = !MarginsOf(*window).isNull();
        break;
      case QEvent::WindowActivate:
      case QEvent::Move:
      case QEvent::Resize:
        if (!framed_ && window->isVisible() && !MarginsOf(*window).isNull()) {
          framed_ = true;
          Place(*window);
        }
        break;
      default:
        break;
    }
    return false;
  }

private:
  bool framed_ = false;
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
  if (!window.findChild<QObject*>(ScreenKeeper::kName, Qt::FindDirectChildrenOnly)) new ScreenKeeper(window);
  if (window.isVisible()) Place(window);
}

}  // namespace plat
