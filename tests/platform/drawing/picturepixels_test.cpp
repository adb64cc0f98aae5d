// The picture draws one-pixel boxes and lines, and a run of arcs, exactly as the painter draws
// them one call at a time: each case is drawn on a picture through its device context and on an
// image with plain painter calls, and the two must agree in every pixel.
#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/drawing/picturesurface.h"
#include "tests/platform/drawing/differingpixels.h"

namespace plat {
namespace {

constexpr int kSize = 120;  // pixels at 96 dots per inch, 15 twips each

struct Shape {
  enum Kind { Box, Line } kind;
  int x1, y1, x2, y2;
  int16_t penStyle = vbSolid;
  int16_t penWidth = 1;
  int16_t fillStyle = vbFSSolid;
};

// The painter's own drawing of a shape: the pen with flat ends and mitred corners, a box's outline
// inside its right and bottom edges.
void PaintReference(QPainter& p, const Shape& s, QColor pen, QColor fill) {
  QPen q(pen);
  q.setWidth(s.penWidth);
  q.setStyle(s.penStyle == vbInvisible                  ? Qt::NoPen
             : s.penWidth > 1                          ? Qt::SolidLine
             : s.penStyle == vbDash                    ? Qt::DashLine
             : s.penStyle == vbDot                     ? Qt::DotLine
                                                       : Qt::SolidLine);
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  p.setPen(q);
  p.setBrush(s.fillStyle == vbFSSolid ? QBrush(fill) : s.fillStyle == vbCross ? QBrush(fill, Qt::CrossPattern) : QBrush());
  if (s.kind == Shape::Line) return p.drawLine(s.x1, s.y1, s.x2, s.y2);
  const int left = std::min(s.x1, s.x2), right = std::max(s.x1, s.x2);
  const int top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
  const int shrink = s.penStyle == vbInvisible ? 0 : 1;
  p.drawRect(QRect(left, top, std::max(0, right - left - shrink), std::max(0, bottom - top - shrink)));
}

void Draw(PictureSurface& surface, const Shape& s, int32_t pen, int32_t fill) {
  surface.ForeColor = pen;
  surface.FillColor = fill;
  surface.DrawStyle = s.penStyle;
  surface.DrawWidth = s.penWidth;
  surface.FillStyle = s.fillStyle;
  if (s.kind == Shape::Line) {
    surface.hDC().MoveToEx(s.x1, s.y1);
    surface.hDC().LineTo(s.x2, s.y2);
  } else {
    surface.hDC().Rectangle(s.x1, s.y1, s.x2, s.y2);
  }
}

QColor Qt(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TEST(PicturePixels, BoxesAndLinesAsThePainterDrawsThem) {
  std::vector<Shape> shapes = {
      {Shape::Box, 10, 10, 30, 20},               // plain
      {Shape::Box, 60, 60, 40, 30},               // corners in the other order
      {Shape::Box, 5, 50, 5, 70},                 // no width
      {Shape::Box, 20, 90, 40, 90},               // no height
      {Shape::Box, 50, 50, 51, 51},               // one pixel
      {Shape::Box, 70, 70, 70, 70},               // nothing
      {Shape::Box, 80, 10, 100, 30, vbInvisible},  // fill only
      {Shape::Box, 82, 12, 98, 28, vbInvisible, 1, vbFSTransparent},
      {Shape::Box, 30, 30, 50, 45, vbSolid, 1, vbFSTransparent},
      {Shape::Box, -5, 100, 20, 130},             // past the left and bottom edges
      {Shape::Box, 110, -3, 125, 8},              // past the right and top edges
      {Shape::Box, 0, 0, kSize, kSize, vbSolid, 1, vbFSTransparent},  // the whole picture
      {Shape::Box, 15, 40, 35, 60, vbDash},
      {Shape::Box, 40, 70, 60, 85, vbSolid, 3},
      {Shape::Box, 62, 90, 90, 110, vbSolid, 1, vbCross},
      {Shape::Line, 10, 5, 60, 5},                // left to right
      {Shape::Line, 60, 7, 10, 7},                // right to left
      {Shape::Line, 100, 40, 100, 80},            // down
      {Shape::Line, 104, 80, 104, 40},            // up
      {Shape::Line, 50, 115, 50, 115},            // no length
      {Shape::Line, -10, 112, 30, 112},           // from outside
      {Shape::Line, 115, 60, 140, 60},            // to outside
      {Shape::Line, 0, 0, 119, 119},              // slanting
      {Shape::Line, 20, 100, 80, 100, vbDot},
      {Shape::Line, 20, 104, 80, 104, vbSolid, 2},
  };
  // Then many small ones over each other, as a plan's pallets and rails lie.
  std::mt19937 random(7);
  auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  for (int i = 0; i < 400; ++i) {
    const Shape::Kind kind = between(0, 2) == 0 ? Shape::Line : Shape::Box;
    const int x = between(-4, kSize), y = between(-4, kSize);
    const bool level = between(0, 1) == 0;
    const int d = between(-12, 12);
    if (kind == Shape::Line) {
      shapes.push_back({kind, x, y, level ? x + d : x, level ? y : y + d});
    } else {
      shapes.push_back({kind, x, y, x + between(-12, 12), y + between(-12, 12),
                        between(0, 4) == 0 ? int16_t(vbInvisible) : int16_t(vbSolid), 1,
                        between(0, 2) == 0 ? int16_t(vbFSTransparent) : int16_t(vbFSSolid)});
    }
  }

  PictureSurface surface(kSize * 15, kSize * 15, 96);
  ASSERT_EQ(surface.image().width(), kSize);
  QImage reference(kSize, kSize, QImage::Format_RGB32);
  reference.fill(Qt::white);
  QPainter painter(&reference);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QImage halfway;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const int32_t pen = static_cast<int32_t>(0x101010 * (i % 12)), fill = static_cast<int32_t>(0x3060F0 ^ (i * 0x010203));
    Draw(surface, shapes[i], pen, fill);
    PaintReference(painter, shapes[i], Qt(pen), Qt(fill));
    if (i == 30) halfway = surface.image();  // a copy of the pixels taken while drawing goes on
  }
  painter.end();
  EXPECT_EQ(Differing(surface.image(), reference), 0);
  EXPECT_GT(Differing(surface.image(), halfway), 0) << "the copy taken halfway stays as it was";
}

TEST(PicturePixels, ArcsTogetherAsOneByOne) {
  PictureSurface together(kSize * 15, kSize * 15, 96), oneByOne(kSize * 15, kSize * 15, 96);
  for (PictureSurface* s : {&together, &oneByOne}) {
    s->ForeColor = 0x0000C0;
    s->DrawWidth = 1;
  }
  // Quarter rings about three centres, one arc per radius, as the rails' turns are drawn.
  const struct { int cx, cy, from, to, quadrant; } rings[] = {{60, 60, 20, 55, 1}, {60, 60, 5, 30, 3}, {0, 119, 10, 90, 2}};
  for (const auto& ring : rings) {
    std::vector<ArcBox> arcs;
    for (int r = ring.from; r <= ring.to; ++r) {
      const int l = ring.cx - r, t = ring.cy - r, rr = ring.cx + r, b = ring.cy + r;
      switch (ring.quadrant) {
        case 1: arcs.push_back({l, t, rr, b, rr, ring.cy, ring.cx, t}); break;
        case 2: arcs.push_back({l, t, rr, b, ring.cx, b, rr, ring.cy}); break;
        default: arcs.push_back({l, t, rr, b, l, ring.cy, ring.cx, b}); break;
      }
    }
    together.hDC().Arcs(arcs);
    for (const ArcBox& a : arcs) oneByOne.hDC().Arc(a.left, a.top, a.right, a.bottom, a.xStart, a.yStart, a.xEnd, a.yEnd);
  }
  EXPECT_GT(Differing(together.image(), QImage(kSize, kSize, QImage::Format_RGB32)), 1000) << "rings were drawn";
  EXPECT_EQ(Differing(together.image(), oneByOne.image()), 0);
}

}  // namespace
}  // namespace plat
