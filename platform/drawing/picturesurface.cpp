/*
 * Builds a picture surface on one of two backends, chosen once at construction: a display list
 * that makes pixels for an asked-for area, or an image that holds them. The constructor keeps a
 * typed pointer to whichever was made, so exactly one of list_ and image_ is set, and image,
 * Render and ImageWithin branch on it. The size in twips becomes pixels at the given resolution or
 * the screen's.
 */
#include "platform/drawing/picturesurface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawing/displaylist.h"
#include "platform/drawing/imagebackend.h"
#include "platform/drawing/screen.h"

namespace plat {

namespace {

// A resolution of zero or less means the screen's: 15 twips per pixel gives 96.
double ScreenDpi(double dotsPerInch) { return dotsPerInch > 0 ? dotsPerInch : kTwipsPerInch / TwipsPerPixel(); }

std::unique_ptr<SurfaceBackend> BackendFor(float widthTwips, float heightTwips, double dotsPerInch,
                                           PictureStorage storage) {
  const double dpi = ScreenDpi(dotsPerInch);
  // Rounded to nearest: 1440 twips at 96 dpi is 96 pixels.
  const int width = static_cast<int>(std::lround(widthTwips * dpi / kTwipsPerInch));
  const int height = static_cast<int>(std::lround(heightTwips * dpi / kTwipsPerInch));
  if (storage == PictureStorage::Shapes) return std::make_unique<DisplayListBackend>(width, height, dpi);
  return std::make_unique<ImageBackend>(width, height, dpi);
}

// The pieces in which a picture too large to be made whole is made and reduced.
constexpr int kPiece = 1024;

}  // namespace

PictureSurface::PictureSurface(float widthTwips, float heightTwips, double dotsPerInch, PictureStorage storage)
    : DrawingSurface(BackendFor(widthTwips, heightTwips, dotsPerInch, storage)) {
  // The cast matches the type BackendFor made for this same storage.
  if (storage == PictureStorage::Shapes) list_ = static_cast<DisplayListBackend*>(&Backend());
  else image_ = static_cast<ImageBackend*>(&Backend());
}

PictureSurface::~PictureSurface() = default;

QImage PictureSurface::image() const {
  if (list_) return list_->Render(QRect(0, 0, list_->PixelWidth(), list_->PixelHeight()));
  return image_->image();
}

QImage PictureSurface::Render(const QRect& area, QImage reused) const {
  if (list_) return list_->Render(area, std::move(reused));
  return image_->image().copy(area);
}

QImage PictureSurface::ImageWithin(int64_t maxPixels) const {
  const int width = Backend().PixelWidth(), height = Backend().PixelHeight();
  const double pixels = static_cast<double>(width) * height;
  if (pixels <= static_cast<double>(maxPixels)) return image();
  // Made piece by piece at full size, each piece reduced into its place: only one piece is ever
  // held at full size.
  const double f = std::sqrt(static_cast<double>(maxPixels) / pixels);
  auto reduced = [f](int v) { return static_cast<int>(std::floor(v * f)); };
  QImage result(std::max(1, reduced(width)), std::max(1, reduced(height)), QImage::Format_RGB32);
  result.fill(Qt::white);
  QPainter painter(&result);
  for (int y = 0; y < height; y += kPiece) {
    for (int x = 0; x < width; x += kPiece) {
      const QRect piece(x, y, std::min(kPiece, width - x), std::min(kPiece, height - y));
      // Each place runs from its reduced start to one before the next piece's reduced start, so
      // neighbours meet without gap or overlap. At 0.5 the first piece lands on 0..511 and the
      // next starts at 512.
      const QRect place(QPoint(reduced(x), reduced(y)), QPoint(reduced(x + piece.width()) - 1, reduced(y + piece.height()) - 1));
      // A piece that reduces to nothing is skipped and leaves the white fill.
      if (place.isEmpty()) continue;
      painter.drawImage(place.topLeft(),
                        Render(piece).scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
  }
  return result;
}

void PictureSurface::CopyFrom(const PictureSurface& other) {
  // Only surfaces of the same storage copy. A mix returns without change, and only the
  // display-list branch reaches Moved and Changed below.
  if (list_ && other.list_) {
    list_->CopyFrom(*other.list_);
  } else if (image_ && other.image_) {
    // The pixels are held before Resize changes this surface.
    const QImage pixels = other.image_->image();
    Resize(other.ScaleWidth(), other.ScaleHeight());
    PaintPicture(Picture(pixels, other.image_->DotsPerInchX()), 0, 0, other.ScaleWidth(), other.ScaleHeight());
    return;
  } else {
    return;
  }
  Moved();
  Changed();
}

}  // namespace plat
