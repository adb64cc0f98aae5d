#pragma once
// A drawing surface on a picture: an image at the screen's resolution, white unless drawn on,
// that keeps what is drawn on it between repaints (the persistent image). PictureBox shows it.
#include "platform/drawing/drawingsurface.h"

class QImage;

namespace plat {

class ImageBackend;

class PictureSurface : public DrawingSurface {
public:
  // A picture of the given size in twips, at the screen's resolution unless `dotsPerInch` is
  // given.
  PictureSurface(float widthTwips, float heightTwips, double dotsPerInch = 0);
  ~PictureSurface() override;

  // The pixels drawn so far.
  const QImage& image() const;

private:
  ImageBackend* image_;
};

}  // namespace plat
