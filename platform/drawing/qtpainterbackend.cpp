/*
 * Turns each device call of a surface into QPainter calls on the painter and device that a
 * subclass supplies through Painter() and Device(). Pens and brushes arrive resolved with every
 * call. Apply converts them to Qt's pen and brush, and with keepStyle_ it skips that work when
 * they match the last ones set, which holds only while the subclass calls StyleUnknown whenever
 * its painter ends. Rectangles lose one pixel on the right and bottom so those edges stay outside
 * the shape. Arcs are turned from two bounding points into Qt's start and span in sixteenths of a
 * degree.
 */
#include "platform/drawing/qtpainterbackend.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <utility>
#include <cmath>
#include <numbers>

namespace plat {
namespace {

// An invisible pen is checked before the width, so a wide invisible pen still draws nothing;
// vbInsideSolid and any unknown code fall to a solid line.
Qt::PenStyle PenStyleOf(const PenSpec& pen) {
  if (pen.style == vbInvisible) return Qt::NoPen;
  // Dashes and dots exist for one-pixel pens only, as in Windows GDI: wider pens draw solid, as
  // drawings made there show.
  if (pen.width > 1) return Qt::SolidLine;
  switch (pen.style) {
    case vbDash: return Qt::DashLine;
    case vbDot: return Qt::DotLine;
    case vbDashDot: return Qt::DashDotLine;
    case vbDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

// vbFSTransparent and any unknown code give no brush, so the shape is outlined only.
Qt::BrushStyle BrushStyleOf(const BrushSpec& brush) {
  switch (brush.style) {
    case vbFSSolid: return Qt::SolidPattern;
    case vbHorizontalLine: return Qt::HorPattern;
    case vbVerticalLine: return Qt::VerPattern;
    case vbUpwardDiagonal: return Qt::BDiagPattern;
    case vbDownwardDiagonal: return Qt::FDiagPattern;
    case vbCross: return Qt::CrossPattern;
    case vbDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

// The angle in degrees (counterclockwise, 0 to the right) of a point seen from the centre of an
// ellipse, measured on the ellipse as Qt measures its arcs.
double AngleOf(double cx, double cy, double rx, double ry, int x, int y) {
  // A box with no width or height gives 0 on that axis instead of dividing by zero. Device y grows
  // downwards, so cy - y makes up positive. Dividing by the radii measures on the ellipse: in the
  // box 0,0,100,50 the corner (100,0) gives dx 1 and dy 1, so 45 degrees rather than the geometric
  // 26.6.
  const double dx = rx > 0 ? (x - cx) / rx : 0;
  const double dy = ry > 0 ? (cy - y) / ry : 0;
  // The centre itself has no direction, so it counts as 0 degrees.
  if (dx == 0 && dy == 0) return 0;
  return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

}  // namespace

// The low byte is red: 0x0000FF gives red 255 and 0xFF0000 gives blue 255.
QColor QtPainterBackend::ColorOf(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QFont QtPainterBackend::FontOf(const TextFace& face) {
  QFont font(QString::fromStdString(face.name));
  // The em is rounded to whole pixels but kept at 1 or more, so an em of 0.4 becomes 1 pixel
  // rather than 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(face.emPixels))));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(face.weight, 100, 900)));
  font.setItalic(face.italic);
  font.setUnderline(face.underline);
  font.setStrikeOut(face.strikeout);
  return font;
}

void QtPainterBackend::Apply(const PenSpec& pen, const BrushSpec& brush) {
  QPainter& p = Painter();
  // With the cache on, an unchanged pen and brush leave the painter as it is; the cache is filled
  // before setting, and without keepStyle_ everything is always set again.
  if (keepStyle_) {
    if (styleKnown_ && pen.color == pen_.color && pen.width == pen_.width && pen.style == pen_.style &&
        brush.color == brush_.color && brush.style == brush_.style) {
      return;
    }
    styleKnown_ = true;
    pen_ = pen;
    brush_ = brush;
  }
  QPen qpen(ColorOf(pen.color));
  qpen.setWidth(pen.width);
  qpen.setStyle(PenStyleOf(pen));
  // Flat caps end a line at its end point instead of reaching half a pen width past it.
  qpen.setCapStyle(Qt::FlatCap);
  qpen.setJoinStyle(Qt::MiterJoin);
  p.setPen(qpen);
  p.setBrush(QBrush(ColorOf(brush.color), BrushStyleOf(brush)));
}

// Corners may come in any order, as the device's own rectangles take them: a box drawn from the
// floor line upwards has its top below its bottom.
static void Normalize(int& left, int& top, int& right, int& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

void QtPainterBackend::Rectangle(int left, int top, int right, int bottom, const PenSpec& pen,
                                 const BrushSpec& brush) {
  Apply(pen, brush);
  Normalize(left, top, right, bottom);
  // The outline runs on the inside of right and bottom, which lie outside the shape.
  const int shrink = pen.style == vbInvisible ? 0 : 1;
  Painter().drawRect(QRect(left, top, std::max(0, right - left - shrink), std::max(0, bottom - top - shrink)));
}

void QtPainterBackend::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                                 const PenSpec& pen, const BrushSpec& brush) {
  Apply(pen, brush);
  Normalize(left, top, right, bottom);
  const int shrink = pen.style == vbInvisible ? 0 : 1;
  // Qt takes radii, the caller gives the size of the corner ellipse: an ellipseWidth of 20 becomes
  // a radius of 10.
  Painter().drawRoundedRect(QRectF(left, top, std::max(0, right - left - shrink), std::max(0, bottom - top - shrink)),
                            ellipseWidth / 2.0, ellipseHeight / 2.0);
}

void QtPainterBackend::Ellipse(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) {
  Apply(pen, brush);
  Painter().drawEllipse(QRectF(left, top, right - left - 1, bottom - top - 1));
}

// The start and the length of an arc in sixteenths of a degree, as the painter's arcs count.
static void ArcAngles(const ArcBox& a, int& start, int& length) {
  const double cx = (a.left + a.right) / 2.0, cy = (a.top + a.bottom) / 2.0;
  const double rx = (a.right - a.left) / 2.0, ry = (a.bottom - a.top) / 2.0;
  const double from = AngleOf(cx, cy, rx, ry, a.xStart, a.yStart);
  double span = AngleOf(cx, cy, rx, ry, a.xEnd, a.yEnd) - from;
  while (span <= 0) span += 360.0;  // the same start and end make the whole ellipse
  // Qt counts sixteenths of a degree: 45 degrees becomes 720.
  start = static_cast<int>(std::lround(from * 16));
  length = static_cast<int>(std::lround(span * 16));
}

void QtPainterBackend::AddArc(QPainterPath& path, const ArcBox& a) {
  int start = 0, length = 0;
  ArcAngles(a, start, length);
  // normalized() gives a box with corners reversed a positive size. arcMoveTo starts the path at
  // the arc, so arcTo adds no line from the path's previous point; dividing the rounded sixteenths
  // gives the same angles as Arc.
  const QRectF box = QRectF(a.left, a.top, a.right - a.left, a.bottom - a.top).normalized();
  path.arcMoveTo(box, start / 16.0);
  path.arcTo(box, start / 16.0, length / 16.0);
}

void QtPainterBackend::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
                           const PenSpec& pen) {
  // The default BrushSpec is transparent, so lines and arcs fill nothing; with keepStyle_ this
  // empty brush is what the cache records.
  Apply(pen, BrushSpec{});
  int start = 0, length = 0;
  ArcAngles({left, top, right, bottom, xStart, yStart, xEnd, yEnd}, start, length);
  Painter().drawArc(QRectF(left, top, right - left, bottom - top), start, length);
}

void QtPainterBackend::Line(int x1, int y1, int x2, int y2, const PenSpec& pen) {
  Apply(pen, BrushSpec{});
  Painter().drawLine(x1, y1, x2, y2);
}

void QtPainterBackend::Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) {
  Apply(pen, brush);
  QPolygon polygon;
  for (const PixelPoint& pt : points) polygon << QPoint(pt.x, pt.y);
  // Odd-even fill leaves areas covered twice by a crossing polygon unfilled.
  Painter().drawPolygon(polygon, Qt::OddEvenFill);
}

void QtPainterBackend::Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) {
  QPainter& p = Painter();
  const QFont font = FontOf(face);
  const QFontMetricsF metrics(font, Device());
  // save and restore keep the translation, rotation, font and pen local; restore brings back the
  // pen Apply set, so the keepStyle_ record still matches the painter.
  p.save();
  p.translate(x, y);
  // A positive Qt rotation turns clockwise on a device whose y grows downwards, so the
  // counterclockwise angle is negated.
  p.rotate(-angle);
  p.setFont(font);
  p.setPen(ColorOf(color));
  // QPainter::drawText puts the baseline at the given point, so moving it down by the ascent puts
  // (x, y) at the top of the cell.
  p.drawText(QPointF(0, metrics.ascent()), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  p.restore();
}

TextExtent QtPainterBackend::Measure(std::string_view text, const TextFace& face) const {
  const QFontMetricsF metrics(FontOf(face), Device());
  return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
          metrics.ascent() + metrics.descent()};
}

void QtPainterBackend::DrawPicture(const Picture& picture, int x, int y, int width, int height) {
  // An empty picture or a box with no area draws nothing.
  if (!picture.HasPixels() || width <= 0 || height <= 0) return;
  QPainter& p = Painter();
  p.save();
  // Smooth scaling for a stretched picture; save and restore keep the hint from later calls.
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QRect(x, y, width, height), picture.Image());
  p.restore();
}

}  // namespace plat
