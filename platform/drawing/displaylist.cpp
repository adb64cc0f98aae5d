/*
 * Records each drawing call of the SurfaceBackend interface as an Item with its pen, brush, up to
 * eight coordinates and a box of every pixel it may touch, and drops calls whose box misses the
 * picture. Data of variable length (polygon points, arc boxes, texts, pictures) goes into side
 * vectors that the item reaches through `extra`, with the count in v[0]; text faces are shared
 * through faces_. Render builds an ImageBackend for one rectangle, and PlayInto replays, in
 * recording order and moved by that rectangle's top left, only the items whose boxes meet it. Text
 * boxes need real font metrics, so a one-pixel image at the picture's resolution serves as the
 * measuring device, with the metrics of the last face cached.
 */
#include "platform/drawing/displaylist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/drawing/imagebackend.h"
#include "platform/drawing/qtpainterbackend.h"
#include "platform/drawing/screen.h"

namespace plat {
namespace {

// Positions far outside any picture are kept within what a rectangle can hold.
constexpr int64_t kFar = int64_t{1} << 29;
// Callers do their sums (min minus margin, x plus width) in int64_t so they cannot overflow int
// first; the clamp to ±2^29 then makes the narrowing exact, so a coordinate near INT_MAX becomes
// 536870912.
int Near(int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

// The pixels from (x1, y1) to (x2, y2) in any order, widened by `margin` on every side.
QRect Span(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int margin) {
  // A QRect made from two points includes both corners, so Span(0, 0, 10, 10, 3) is (-3, -3) to
  // (13, 13), 17 pixels wide.
  return QRect(QPoint(Near(std::min(x1, x2) - margin), Near(std::min(y1, y2) - margin)),
               QPoint(Near(std::max(x1, x2) + margin), Near(std::max(y1, y2) + margin)));
}

// How far a shape's pixels may reach past its coordinates: half the pen and then some.
int MarginOf(const PenSpec& pen) { return std::max(1, pen.width) + 2; }

// Faces equal in name, size, weight, the three style flags and charset share one entry in faces_
// and one cached metrics object.
bool SameFace(const TextFace& a, const TextFace& b) {
  return a.name == b.name && a.emPixels == b.emPixels && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.strikeout == b.strikeout && a.charset == b.charset;
}

}  // namespace

// A width or height below 1 becomes 1, so the picture rectangle that Add tests against is never
// empty.
DisplayListBackend::DisplayListBackend(int width, int height, double dotsPerInch)
    : width_(std::max(1, width)), height_(std::max(1, height)), dpi_(dotsPerInch),
      measuringDevice_(1, 1, QImage::Format_RGB32) {
  // QImage keeps its resolution in dots per metre, rounded here; fonts measured on this image then
  // get their pixel sizes at dpi_.
  const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / kMetresPerInch));
  measuringDevice_.setDotsPerMeterX(dotsPerMetre);
  measuringDevice_.setDotsPerMeterY(dotsPerMetre);
}

// Always succeeds. Items are kept as they are; Render clips anything beyond a smaller size. When
// the colour equals background_, nothing is recorded and the grown area is left to the background
// that Render passes to ImageBackend.
bool DisplayListBackend::Resize(int width, int height, uint32_t background) {
  width = std::max(1, width);
  height = std::max(1, height);
  // What is drawn stays at the top left; the room a larger picture gains shows the background
  // given now, as a picture of pixels grows.
  if (background != background_) {
    const PenSpec none{background, 1, vbInvisible};
    const BrushSpec fill{background, vbFSSolid};
    // These strips are added while width_ and height_ still hold the old size; the pen margin of 3
    // pixels lets each strip's box reach back into the old picture, so Add keeps it. Growing
    // 100x50 to 150x80 gives (100, 0)-(150, 80) and (0, 50)-(100, 80).
    if (width > width_) Rectangle(width_, 0, width, height, none, fill);
    if (height > height_) Rectangle(0, height_, std::min(width, width_), height, none, fill);
  }
  width_ = width;
  height_ = height;
  return true;
}

// Items refer to the side vectors by position, so all of them are emptied together; the cached
// font metrics are kept, as they depend only on the face and dpi_.
void DisplayListBackend::Clear(uint32_t background) {
  background_ = background;
  items_.clear();
  points_.clear();
  arcs_.clear();
  texts_.clear();
  faces_.clear();
  pictures_.clear();
}

void DisplayListBackend::Add(const Item& item) {
  if (!item.bounds.intersects(QRect(0, 0, width_, height_))) return;
  items_.push_back(item);
}

void DisplayListBackend::Rectangle(int left, int top, int right, int bottom, const PenSpec& pen,
                                   const BrushSpec& brush) {
  // Aggregate initialisation zeroes the unused slots of v.
  Add({Kind::Rectangle, pen, brush, {left, top, right, bottom}, 0, Span(left, top, right, bottom, MarginOf(pen))});
}

void DisplayListBackend::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                                   const PenSpec& pen, const BrushSpec& brush) {
  Add({Kind::RoundRect, pen, brush, {left, top, right, bottom, ellipseWidth, ellipseHeight}, 0,
       Span(left, top, right, bottom, MarginOf(pen))});
}

void DisplayListBackend::Ellipse(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) {
  Add({Kind::Ellipse, pen, brush, {left, top, right, bottom}, 0, Span(left, top, right, bottom, MarginOf(pen))});
}

void DisplayListBackend::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
                             const PenSpec& pen) {
  Add({Kind::Arc, pen, BrushSpec{}, {left, top, right, bottom, xStart, yStart, xEnd, yEnd}, 0,
       Span(left, top, right, bottom, MarginOf(pen))});
}

// All arcs become one item: its box is the union of every arc's box (a null QRect united with
// another gives the other), v[0] is the count and `extra` the first index in arcs_. The test
// before storing keeps arcs_ from growing for a batch that is wholly outside.
void DisplayListBackend::Arcs(const std::vector<ArcBox>& arcs, const PenSpec& pen) {
  if (arcs.empty()) return;
  QRect bounds;
  for (const ArcBox& a : arcs) bounds |= Span(a.left, a.top, a.right, a.bottom, MarginOf(pen));
  if (!bounds.intersects(QRect(0, 0, width_, height_))) return;
  const auto first = static_cast<uint32_t>(arcs_.size());
  arcs_.insert(arcs_.end(), arcs.begin(), arcs.end());
  Add({Kind::Arcs, pen, BrushSpec{}, {static_cast<int>(arcs.size())}, first, bounds});
}

void DisplayListBackend::Line(int x1, int y1, int x2, int y2, const PenSpec& pen) {
  Add({Kind::Line, pen, BrushSpec{}, {x1, y1, x2, y2}, 0, Span(x1, y1, x2, y2, MarginOf(pen))});
}

void DisplayListBackend::Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) {
  if (points.empty()) return;
  // The extremes are found in int64_t so that adding the margin in Span cannot overflow.
  int64_t l = points[0].x, t = points[0].y, r = l, b = t;
  for (const PixelPoint& p : points) {
    l = std::min<int64_t>(l, p.x);
    r = std::max<int64_t>(r, p.x);
    t = std::min<int64_t>(t, p.y);
    b = std::max<int64_t>(b, p.y);
  }
  const QRect bounds = Span(l, t, r, b, MarginOf(pen));
  if (!bounds.intersects(QRect(0, 0, width_, height_))) return;
  const auto first = static_cast<uint32_t>(points_.size());
  points_.insert(points_.end(), points.begin(), points.end());
  Add({Kind::Polygon, pen, brush, {static_cast<int>(points.size())}, first, bounds});
}

// Only the latest face is cached, so alternating faces rebuild the metrics on every call; the
// members are mutable so that the const Measure can refresh them.
const QFontMetricsF& DisplayListBackend::MetricsOf(const TextFace& face) const {
  if (!measuredFace_ || !SameFace(*measuredFace_, face)) {
    metrics_.emplace(QtPainterBackend::FontOf(face), &measuringDevice_);
    measuredFace_ = face;
  }
  return *metrics_;
}

// Width is the horizontal advance of the UTF-8 text; height is ascent plus descent, the same for
// any text in one face.
TextExtent DisplayListBackend::Measure(std::string_view text, const TextFace& face) const {
  const QFontMetricsF& metrics = MetricsOf(face);
  return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
          metrics.ascent() + metrics.descent()};
}

// Searches from the back, where the face of the previous text is; only Text calls this, after its
// visibility test, so faces of dropped texts are not stored.
uint32_t DisplayListBackend::FaceIndex(const TextFace& face) {
  for (size_t k = faces_.size(); k-- > 0;) {
    if (SameFace(faces_[k], face)) return static_cast<uint32_t>(k);
  }
  faces_.push_back(face);
  return static_cast<uint32_t>(faces_.size() - 1);
}

void DisplayListBackend::Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) {
  // The text's cell, turned about its top left as the painter turns it, widened by an em for
  // letters that reach past their advance and for the lines under and through them.
  const TextExtent extent = Measure(text, face);
  // For a 16 pixel em, m is 18.
  const double m = std::max(1.0, face.emPixels) + 2;
  // Each corner (u, v) of the widened cell is turned with y growing downwards, so a positive angle
  // turns the text counterclockwise on screen. At 0 degrees, with a width of 100 and a height of
  // 20, the corners span -18 to 118 across and -18 to 38 down from (x, y).
  const double a = angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  double l = 0, t = 0, r = 0, b = 0;
  // The first corner seeds all four extremes.
  bool first = true;
  for (const double u : {-m, extent.width + m}) {
    for (const double v : {-m, extent.height + m}) {
      const double px = u * c + v * s, py = -u * s + v * c;
      if (first || px < l) l = px;
      if (first || px > r) r = px;
      if (first || py < t) t = py;
      if (first || py > b) b = py;
      first = false;
    }
  }
  // floor and ceil round the fractional extremes outwards, and Span adds one more pixel.
  const QRect bounds = Span(x + static_cast<int64_t>(std::floor(l)), y + static_cast<int64_t>(std::floor(t)),
                            x + static_cast<int64_t>(std::ceil(r)), y + static_cast<int64_t>(std::ceil(b)), 1);
  if (!bounds.intersects(QRect(0, 0, width_, height_))) return;
  // The text is copied because the string_view may not outlive the call.
  texts_.push_back({std::string(text), FaceIndex(face), angle, color});
  Add({Kind::Text, PenSpec{}, BrushSpec{}, {x, y}, static_cast<uint32_t>(texts_.size() - 1), bounds});
}

// A zero or negative size, or a picture without pixels, records nothing.
void DisplayListBackend::DrawPicture(const Picture& picture, int x, int y, int width, int height) {
  if (!picture.HasPixels() || width <= 0 || height <= 0) return;
  const QRect bounds = Span(x, y, int64_t{x} + width, int64_t{y} + height, 1);
  if (!bounds.intersects(QRect(0, 0, width_, height_))) return;
  pictures_.push_back(picture);
  Add({Kind::Picture, PenSpec{}, BrushSpec{}, {x, y, width, height}, static_cast<uint32_t>(pictures_.size() - 1),
       bounds});
}

// points and arcs are scratch vectors reused across items. Positions are moved by (-dx, -dy); the
// RoundRect ellipse sizes and the picture width and height are sizes and stay as recorded, while
// the start and end points of an Arc are positions and move.
void DisplayListBackend::PlayInto(SurfaceBackend& target, const QRect& area) const {
  const int dx = area.left(), dy = area.top();
  std::vector<PixelPoint> points;
  std::vector<ArcBox> arcs;
  for (const Item& item : items_) {
    if (!item.bounds.intersects(area)) continue;
    const int* v = item.v;
    switch (item.kind) {
      case Kind::Rectangle: target.Rectangle(v[0] - dx, v[1] - dy, v[2] - dx, v[3] - dy, item.pen, item.brush); break;
      case Kind::RoundRect:
        target.RoundRect(v[0] - dx, v[1] - dy, v[2] - dx, v[3] - dy, v[4], v[5], item.pen, item.brush);
        break;
      case Kind::Ellipse: target.Ellipse(v[0] - dx, v[1] - dy, v[2] - dx, v[3] - dy, item.pen, item.brush); break;
      case Kind::Arc:
        target.Arc(v[0] - dx, v[1] - dy, v[2] - dx, v[3] - dy, v[4] - dx, v[5] - dy, v[6] - dx, v[7] - dy, item.pen);
        break;
      case Kind::Arcs:
        // The stored arcs are copied out before they are moved, because arcs_ keeps picture
        // coordinates and is const here.
        arcs.assign(arcs_.begin() + item.extra, arcs_.begin() + item.extra + v[0]);
        for (ArcBox& a : arcs) {
          a = {a.left - dx, a.top - dy, a.right - dx, a.bottom - dy, a.xStart - dx, a.yStart - dy, a.xEnd - dx, a.yEnd - dy};
        }
        target.Arcs(arcs, item.pen);
        break;
      case Kind::Line: target.Line(v[0] - dx, v[1] - dy, v[2] - dx, v[3] - dy, item.pen); break;
      case Kind::Polygon:
        points.assign(points_.begin() + item.extra, points_.begin() + item.extra + v[0]);
        for (PixelPoint& p : points) p = {p.x - dx, p.y - dy};
        target.Polygon(points, item.pen, item.brush);
        break;
      case Kind::Text: {
        const TextItem& text = texts_[item.extra];
        target.Text(v[0] - dx, v[1] - dy, text.text, faces_[text.face], text.angle, text.color);
        break;
      }
      case Kind::Picture: target.DrawPicture(pictures_[item.extra], v[0] - dx, v[1] - dy, v[2], v[3]); break;
    }
  }
}

// The ImageBackend gets the area's size, dpi_ and background_; the picture's pixel (area.left(),
// area.top()) becomes the image's (0, 0).
QImage DisplayListBackend::Render(const QRect& area, QImage reused) const {
  ImageBackend image(std::move(reused), area.width(), area.height(), dpi_, background_);
  PlayInto(image, area);
  return image.TakeImage();
}

// The whole picture at its own resolution.
Picture DisplayListBackend::Snapshot() const { return Picture(Render(QRect(0, 0, width_, height_)), dpi_); }

// dpi_ and the measuring device are not copied, so this list keeps its own resolution for later
// measuring.
void DisplayListBackend::CopyFrom(const DisplayListBackend& other) {
  if (&other == this) return;
  width_ = other.width_;
  height_ = other.height_;
  background_ = other.background_;
  items_ = other.items_;
  points_ = other.points_;
  arcs_ = other.arcs_;
  texts_ = other.texts_;
  faces_ = other.faces_;
  pictures_ = other.pictures_;
}

}  // namespace plat
