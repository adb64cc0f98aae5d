#include "platform/drawing/picturesurface.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawing/qtpainterbackend.h"
#include "platform/drawing/screen.h"

namespace plat {

// An image with a painter kept open on it while drawing goes on; the painter is ended before
// the pixels are read or the size changes.
class ImageBackend : public QtPainterBackend {
public:
  ImageBackend(int width, int height, double dotsPerInch) : dpi_(dotsPerInch) {
    image_ = Blank(width, height, 0xFFFFFF);
  }
  ~ImageBackend() override { Flush(); }

  double DotsPerInchX() const override { return dpi_; }
  double DotsPerInchY() const override { return dpi_; }
  int PixelWidth() const override { return image_.width(); }
  int PixelHeight() const override { return image_.height(); }

  bool Resize(int width, int height, uint32_t background) override {
    Flush();
    QImage resized = Blank(width, height, background);
    QPainter p(&resized);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = resized;
    return true;
  }

  void Clear(uint32_t background) override {
    Flush();
    image_.fill(ColorOf(background));
  }

  Picture Snapshot() const override {
    Flush();
    return Picture(image_, dpi_);
  }

  const QImage& image() const {
    Flush();
    return image_;
  }

protected:
  QPainter& Painter() override {
    if (!painter_.isActive()) {
      painter_.begin(&image_);
      painter_.setRenderHint(QPainter::Antialiasing, false);
      painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter_;
  }
  QPaintDevice* Device() const override { return &image_; }

private:
  QImage Blank(int width, int height, uint32_t background) const {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(ColorOf(background));
    return image;
  }
  void Flush() const {
    if (painter_.isActive()) painter_.end();
  }

  double dpi_;
  mutable QImage image_;
  mutable QPainter painter_;
};

namespace {
double ScreenDpi(double dotsPerInch) { return dotsPerInch > 0 ? dotsPerInch : kTwipsPerInch / TwipsPerPixel(); }
}  // namespace

PictureSurface::PictureSurface(float widthTwips, float heightTwips, double dotsPerInch)
    : DrawingSurface(std::make_unique<ImageBackend>(
          static_cast<int>(std::lround(widthTwips * ScreenDpi(dotsPerInch) / kTwipsPerInch)),
          static_cast<int>(std::lround(heightTwips * ScreenDpi(dotsPerInch) / kTwipsPerInch)),
          ScreenDpi(dotsPerInch))) {
  image_ = static_cast<ImageBackend*>(&Backend());
}

PictureSurface::~PictureSurface() = default;

const QImage& PictureSurface::image() const { return image_->image(); }

}  // namespace plat
