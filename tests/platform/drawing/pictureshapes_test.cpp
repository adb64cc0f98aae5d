// A picture that keeps its drawing as shapes gives the pixels a picture of pixels gives, whole
// and in any part, and holds no pixels of its own however large it is.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/drawing/picturesurface.h"
#include "tests/platform/drawing/differingpixels.h"

namespace plat {
namespace {

constexpr int kWidth = 300, kHeight = 200;  // pixels at 96 dots per inch, 15 twips each

// Every kind of shape, some past the picture's edges, text plain and turned.
void DrawScene(DrawingSurface& s) {
  s.Cls();
  s.FillStyle = vbFSSolid;
  s.FillColor = 0x40C0FF;
  s.ForeColor = 0x000080;
  s.Line(150, 150, 1500, 900, {}, DrawingSurface::LineBox::Box);
  s.Line(-300, 2400, 600, 3300, 0x00FF00, DrawingSurface::LineBox::BoxFilled);
  s.Line(0, 0, kWidth * 15, kHeight * 15, 0xFF0000);
  s.DrawStyle = vbDash;
  s.Line(2000, 300, 4400, 300, 0);
  s.DrawStyle = vbSolid;
  s.DrawWidth = 3;
  s.Circle(3000, 1500, 600, 0x808080);
  s.Circle(900, 2200, 450, 0x0000FF, 0.5, 2.5);
  s.DrawWidth = 1;
  s.hDC().Polygon({{200, 20}, {260, 60}, {230, 110}, {180, 90}});
  s.hDC().RoundRect(20, 120, 120, 190, 20, 20);
  s.hDC().Arcs({{100, 100, 160, 160, 160, 130, 130, 100}, {90, 90, 170, 170, 170, 130, 130, 90}});
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(0x123456);
  s.PaintPicture(Picture(logo, 96), 3900, 2700);
  s.Font.Name = "DejaVu Sans";
  s.Font.Size = 10;
  s.ForeColor = 0;
  s.CurrentX = 1200;
  s.CurrentY = 1800;
  s.Print("Aisle 12' 6\"");
  LogFontRecord record;
  record.lfHeight = -14;
  record.lfEscapement = 900;
  const char face[] = "DejaVu Sans";
  std::copy(std::begin(face), std::end(face), record.lfFaceName.begin());
  const int32_t turned = CreateFontIndirect(record);
  const int32_t before = s.hDC().SelectFont(turned);
  s.CurrentX = 4200;
  s.CurrentY = 2900;
  s.Print("12.500");
  s.hDC().SelectFont(before);
  DeleteFont(turned);
}

TEST(PictureShapes, GiveThePixelsOfAPictureOfPixelsWholeAndInAnyPart) {
  PictureSurface pixels(kWidth * 15, kHeight * 15, 96);
  PictureSurface shapes(kWidth * 15, kHeight * 15, 96, PictureStorage::Shapes);
  DrawScene(pixels);
  DrawScene(shapes);
  const QImage whole = pixels.image();
  EXPECT_GT(Differing(whole, QImage(kWidth, kHeight, QImage::Format_RGB32)), 5000) << "something was drawn";
  EXPECT_EQ(Differing(shapes.image(), whole), 0);
  EXPECT_EQ(Differing(shapes.Image().Image(), whole), 0) << "the persistent image";
  // A part: the same pixels, but that the painter starts a shape the part's border cuts anew at
  // the border, so a slanting edge (the polygon's, cut at 150,90) or a cut box's corner pixel
  // (the first box's, at 100,60) may come out a pixel aside.
  struct Part {
    QRect area;
    int aside;
  };
  for (const Part& part : {Part{QRect(0, 0, 100, 80), 0}, Part{QRect(37, 51, 113, 97), 1}, Part{QRect(150, 90, 150, 110), 8},
                           Part{QRect(1, 1, 1, 1), 0}}) {
    QImage reused(part.area.size(), QImage::Format_RGB32);
    EXPECT_LE(Differing(shapes.Render(part.area, reused), whole.copy(part.area)), part.aside)
        << part.area.x() << "," << part.area.y();
  }
  // Taken over by another picture kept as shapes.
  PictureSurface copy(15, 15, 96, PictureStorage::Shapes);
  copy.CopyFrom(shapes);
  EXPECT_EQ(Differing(copy.image(), whole), 0);
}

// A picture a hundred times the screen's size each way: what it shows of itself is drawn, and
// reduced to a pixel budget it is the whole drawing, made a piece at a time.
TEST(PictureShapes, ALargePictureIsDrawnWhereItIsLookedAt) {
  PictureSurface shapes(1e5F * 15, 1e5F * 15, 96, PictureStorage::Shapes);
  shapes.Line(50000 * 15, 50000 * 15, 50010 * 15, 50010 * 15, 0xFF0000, DrawingSurface::LineBox::BoxFilled);
  const QImage part = shapes.Render(QRect(49995, 49995, 20, 20));
  EXPECT_EQ(part.pixel(4, 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(part.pixel(5, 5) & 0xFFFFFF, 0x0000FFu) << "the box, blue in the picture's colours";
  EXPECT_EQ(part.pixel(15, 15) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(part.pixel(16, 16) & 0xFFFFFF, 0xFFFFFFu);

  PictureSurface wide(5000 * 15, 3000 * 15, 96, PictureStorage::Shapes);
  wide.Line(0, 0, 4999 * 15, 0, 0x00FF00);
  wide.Line(2500 * 15, 1500 * 15, 2600 * 15, 1600 * 15, 0xFF0000, DrawingSurface::LineBox::BoxFilled);
  const QImage reduced = wide.ImageWithin(150'000);
  EXPECT_EQ(reduced.size(), QSize(500, 300));
  EXPECT_NE(reduced.pixel(250, 0) & 0xFFFFFF, 0xFFFFFFu) << "the line along the top";
  EXPECT_EQ(reduced.pixel(255, 155) & 0xFFFFFF, 0x0000FFu) << "the box, a tenth of its size";
}

}  // namespace
}  // namespace plat
