#pragma once
// The drawing of a surface done by a QPainter: the common part of the image and printer
// backends. Only the platform layer includes this.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "platform/drawing/surfacebackend.h"

namespace plat {

class QtPainterBackend : public SurfaceBackend {
public:
  void Rectangle(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) override;
  void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight, const PenSpec& pen,
                 const BrushSpec& brush) override;
  void Ellipse(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) override;
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
           const PenSpec& pen) override;
  void Line(int x1, int y1, int x2, int y2, const PenSpec& pen) override;
  void Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) override;
  void Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) override;
  TextExtent Measure(std::string_view text, const TextFace& face) const override;
  void DrawPicture(const Picture& picture, int x, int y, int width, int height) override;

  static QFont FontOf(const TextFace& face);
  static QColor ColorOf(uint32_t bgr);

protected:
  // The painter on the device, begun when first needed.
  virtual QPainter& Painter() = 0;
  // The device the fonts are measured on.
  virtual QPaintDevice* Device() const = 0;

  // Sets the painter's pen and brush. With `keepStyle_` a pen and brush that are set already are
  // not set again; a backend that keeps the style calls StyleUnknown whenever its painter ends.
  void Apply(const PenSpec& pen, const BrushSpec& brush);
  void StyleUnknown() const { styleKnown_ = false; }
  bool keepStyle_ = false;

  // The arc of Arc as a piece of a path, with the angles the painter's own arcs take.
  static void AddArc(QPainterPath& path, const ArcBox& arc);

private:
  mutable bool styleKnown_ = false;
  PenSpec pen_;
  BrushSpec brush_;
};

}  // namespace plat
