#include "platform/controls/picturebox.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace plat {

PictureBox::PictureBox(QWidget* parent, const QString& objectName, PictureStorage storage)
    : QWidget(parent), surface_(std::make_unique<PictureSurface>(0, 0, 0, storage)) {
  setObjectName(objectName);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  surface_->SetContentListener([this] {
    stale_ = true;
    update();
  });
  surface_->SetGeometryListener([this] { FollowSurface(); });
  FollowSurface();
}

PictureBox::~PictureBox() {
  surface_->SetContentListener({});
  surface_->SetGeometryListener({});
}

QRect PictureBox::SurfaceRect() const {
  return QRect(static_cast<int>(std::lround(surface_->Left() / surface_->TwipsPerPixelX())),
               static_cast<int>(std::lround(surface_->Top() / surface_->TwipsPerPixelY())),
               static_cast<int>(std::lround(surface_->ScaleWidth() / surface_->TwipsPerPixelX())),
               static_cast<int>(std::lround(surface_->ScaleHeight() / surface_->TwipsPerPixelY())));
}

void PictureBox::FollowSurface() {
  if (following_) return;
  following_ = true;
  const QRect wanted = SurfaceRect();
  if (geometry() != wanted) setGeometry(wanted);
  following_ = false;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect wanted = event->rect();
  const QRect picture = QRect(QPoint(0, 0), SurfaceRect().size());
  const QRect needed = wanted & picture;
  if (!needed.isEmpty() && (stale_ || !shownArea_.contains(needed))) {
    // What the window over the picture shows of it, and a quarter of that around it: of one size
    // as long as the window keeps its size (also where it reaches past the picture), so that the
    // pixels made last time serve again.
    const QRect window = parentWidget() ? QRect(-pos(), parentWidget()->size()) : visibleRegion().boundingRect();
    const QRect shown = window.contains(needed) ? window : needed;
    shownArea_ = shown.adjusted(-shown.width() / 4, -shown.height() / 4, shown.width() / 4, shown.height() / 4);
    shown_ = surface_->Render(shownArea_, std::move(shown_));
    stale_ = false;
  }
  p.fillRect(wanted, Qt::white);
  if (!needed.isEmpty()) p.drawImage(needed.topLeft(), shown_, needed.translated(-shownArea_.topLeft()));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A size that came from the surface is not handed back (it may lie between two pixels).
  if (following_ || SurfaceRect().size() == event->size()) return;
  following_ = true;
  surface_->Resize(static_cast<float>(event->size().width() * surface_->TwipsPerPixelX()),
                   static_cast<float>(event->size().height() * surface_->TwipsPerPixelY()));
  following_ = false;
}

void PictureBox::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (following_ || SurfaceRect().topLeft() == pos()) return;
  following_ = true;
  surface_->SetLeft(static_cast<float>(pos().x() * surface_->TwipsPerPixelX()));
  surface_->SetTop(static_cast<float>(pos().y() * surface_->TwipsPerPixelY()));
  following_ = false;
}

}  // namespace plat
