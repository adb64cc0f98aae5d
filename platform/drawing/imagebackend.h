#pragma once
// The backend of a picture kept as pixels: an image at a given resolution, drawn on by a
// QPainter and, for the shapes that are plain runs of pixels, directly. Only the platform's
// drawing layer includes this.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/drawing/qtpainterbackend.h"
#include "platform/drawing/screen.h"

namespace plat {

// An image with a painter kept open on it while drawing goes on; the painter is ended before
// the pixels are read or the size changes.
class ImageBackend : public QtPainterBackend {
public:
  ImageBackend(int width, int height, double dotsPerInch, uint32_t background = 0xFFFFFF) : dpi_(dotsPerInch) {
    image_ = Blank(width, height, background);
    keepStyle_ = true;
  }
  // Draws on `reused`, an image of the given size from an earlier drawing, when it is one: its
  // memory is taken over instead of asked for anew (memory the system has to hand out page by
  // page is slow to come by, for an image the size of a window drawn at every step of a zoom).
  ImageBackend(QImage reused, int width, int height, double dotsPerInch, uint32_t background) : dpi_(dotsPerInch) {
    if (reused.size() == QSize(std::max(1, width), std::max(1, height)) && reused.format() == QImage::Format_RGB32) {
      image_ = std::move(reused);
      SetResolution(image_);
      image_.fill(ColorOf(background));
    } else {
      image_ = Blank(width, height, background);
    }
    keepStyle_ = true;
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
  // The pixels, handed over: the backend holds none afterwards.
  QImage TakeImage() {
    Flush();
    return std::move(image_);
  }

  // Shapes that the painter draws as one-pixel, axis-aligned runs of one colour are written into
  // the image directly, pixel for pixel as the painter draws them: an aliased one-pixel solid
  // outline of a w by h box covers left..left+w and top..top+h and its fill the pixels inside;
  // a line with flat ends leaves out its last pixel, and a line of no length is one pixel.
  // Anything else (dashes, wide pens, patterns, shapes that reach past the image) goes to the
  // painter.
  void Rectangle(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) override {
    const bool solidBrush = brush.style == vbFSSolid, noBrush = brush.style == vbFSTransparent;
    if (!Writable() || !(solidBrush || noBrush)) return QtPainterBackend::Rectangle(left, top, right, bottom, pen, brush);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (pen.style == vbInvisible) {
      const int w = right - left, h = bottom - top;
      if (!Inside(left, top, w, h)) return QtPainterBackend::Rectangle(left, top, right, bottom, pen, brush);
      if (solidBrush) Fill(left, top, w, h, brush.color);
      return;
    }
    const int w = std::max(0, right - left - 1), h = std::max(0, bottom - top - 1);
    if (!OnePixelSolid(pen) || (w == 0 && h == 0) || !Inside(left, top, w + 1, h + 1)) {
      return QtPainterBackend::Rectangle(left, top, right, bottom, pen, brush);
    }
    if (solidBrush) Fill(left + 1, top + 1, w - 1, h - 1, brush.color);
    Fill(left, top, w + 1, 1, pen.color);
    Fill(left, top + h, w + 1, 1, pen.color);
    Fill(left, top + 1, 1, h - 1, pen.color);
    Fill(left + w, top + 1, 1, h - 1, pen.color);
  }

  void Line(int x1, int y1, int x2, int y2, const PenSpec& pen) override {
    if (!Writable() || !OnePixelSolid(pen) || (x1 != x2 && y1 != y2)) return QtPainterBackend::Line(x1, y1, x2, y2, pen);
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::max(1, std::max(x1, x2) - left), h = std::max(1, std::max(y1, y2) - top);
    if (!Inside(left, top, w, h)) return QtPainterBackend::Line(x1, y1, x2, y2, pen);
    Fill(left, top, w, h, pen.color);
  }

  // The arcs stroked as one path: the same pixels as one stroke per arc.
  void Arcs(const std::vector<ArcBox>& arcs, const PenSpec& pen) override {
    QPainterPath path;
    for (const ArcBox& arc : arcs) AddArc(path, arc);
    Apply(pen, BrushSpec{});
    QPainter& p = Painter();
    p.strokePath(path, p.pen());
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
    SetResolution(image);
    image.fill(ColorOf(background));
    return image;
  }
  void SetResolution(QImage& image) const {
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
  }
  void Flush() const {
    if (painter_.isActive()) painter_.end();
    StyleUnknown();
  }

  static bool OnePixelSolid(const PenSpec& pen) {
    return pen.width == 1 && pen.style != vbDash && pen.style != vbDot && pen.style != vbDashDot &&
           pen.style != vbDashDotDot && pen.style != vbInvisible;
  }
  bool Inside(int left, int top, int width, int height) const {
    return left >= 0 && top >= 0 && width >= 0 && height >= 0 && width <= image_.width() - left &&
           height <= image_.height() - top;
  }
  // The pixels may be written directly while the painter on them is the only user: a painter
  // that is begun has the image to itself, and one not begun starts from the pixels as they are.
  bool Writable() const { return image_.format() == QImage::Format_RGB32 && (!painter_.isActive() || image_.isDetached()); }
  void Fill(int left, int top, int width, int height, uint32_t bgr) {
    if (width <= 0 || height <= 0) return;
    const QRgb pixel = ColorOf(bgr).rgb();
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y < top + height; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride) + left;
      std::fill(row, row + width, pixel);
    }
  }

  double dpi_;
  mutable QImage image_;
  mutable QPainter painter_;
};

}  // namespace plat
