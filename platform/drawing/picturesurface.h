#pragma once
// A drawing surface on a picture, white unless drawn on, that keeps what is drawn on it between
// repaints (the persistent image). PictureBox shows it. The picture keeps its drawing either as
// an image at the screen's resolution or as the list of the shapes drawn (for a picture that may
// grow far larger than the screen, such as a drawing zoomed in), whose pixels are made for the
// part that is looked at.
#include <QImage>
#include <QRect>

#include <cstdint>

#include "platform/drawing/drawingsurface.h"

namespace plat {

class DisplayListBackend;
class ImageBackend;

enum class PictureStorage { Pixels, Shapes };

class PictureSurface : public DrawingSurface {
public:
  // A picture of the given size in twips, at the screen's resolution unless `dotsPerInch` is
  // given.
  PictureSurface(float widthTwips, float heightTwips, double dotsPerInch = 0,
                 PictureStorage storage = PictureStorage::Pixels);
  ~PictureSurface() override;

  PictureStorage Storage() const { return list_ ? PictureStorage::Shapes : PictureStorage::Pixels; }

  // The pixels drawn so far, the whole picture.
  QImage image() const;
  // The pixels of `area`, a part of the picture in its pixels; drawn on `reused` when that is an
  // image of the area's size (one kept from the last call, say).
  QImage Render(const QRect& area, QImage reused = {}) const;
  // The whole picture, reduced to at most `maxPixels` pixels when it is larger.
  QImage ImageWithin(int64_t maxPixels) const;
  // Takes over the drawing and the size of another picture kept the same way (none else).
  void CopyFrom(const PictureSurface& other);

private:
  ImageBackend* image_ = nullptr;
  DisplayListBackend* list_ = nullptr;
};

}  // namespace plat
