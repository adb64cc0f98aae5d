#pragma once
// The widget of a picture box: shows a PictureSurface and follows its placement and size (both
// in twips of the parent), and hands a size given to the widget back to the surface. A picture
// larger than what its window shows is made into pixels only for the part on show (and a
// margin around it, so that a little scrolling needs none made anew).
#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

#include "platform/drawing/picturesurface.h"

namespace plat {

class PictureBox : public QWidget {
  Q_OBJECT
public:
  explicit PictureBox(QWidget* parent = nullptr, const QString& objectName = {},
                      PictureStorage storage = PictureStorage::Pixels);
  ~PictureBox() override;

  PictureSurface& surface() { return *surface_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  void FollowSurface();
  // Where the surface wants to be, in pixels of the parent.
  QRect SurfaceRect() const;

  std::unique_ptr<PictureSurface> surface_;
  bool following_ = false;
  // The pixels last made, of `shownArea_` (widget pixels); stale once the drawing changed.
  QImage shown_;
  QRect shownArea_;
  bool stale_ = true;
};

}  // namespace plat
