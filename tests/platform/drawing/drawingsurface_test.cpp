/*
 * Checks the drawing layer from colours and font handles up to surfaces: unit conversion, text
 * measures, device-context drawing, resizing, pixel output, the picture box and picture loading. A
 * RecordingSurface logs each drawing call as an op whose ToString gives its kind, pixel
 * coordinates and pen and brush, so tests compare text. A PictureSurface paints into a QImage that
 * tests read pixel by pixel. Surface positions are twips, and at 96 dots per inch 15 twips make a
 * pixel, which turns most twip values below into the pixel values the ops report.
 */
#include <QApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "platform/drawing/colors.h"
#include "platform/drawing/fonts.h"
#include "platform/controls/picturebox.h"
#include "platform/drawing/picturesurface.h"
#include "platform/printer.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

// Masking off the top byte ignores alpha, so a pixel counts as white whatever its alpha.
bool IsWhite(QRgb pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

// Pixels that are not white inside a rectangle of the image.
int InkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  // Clipping to the image keeps pixel() inside it when the asked area reaches past an edge; the
  // loops include bottom() and right() because QRect's are inclusive.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) ink += IsWhite(image.pixel(x, y)) ? 0 : 1;
  }
  return ink;
}

TEST(Colors, PlainValuesAreCutTo24BitsAndSystemColoursComeFromThePalette) {
  EXPECT_EQ(ResolveColor(0x0000FF), 0x0000FFu);
  // 0x01FFFFFF keeps only its low 24 bits and resolves to 0xFFFFFF.
  EXPECT_EQ(ResolveColor(0x01FFFFFF), 0xFFFFFFu);
  EXPECT_TRUE(IsSystemColor(vbGrayText));
  EXPECT_FALSE(IsSystemColor(0xFFFFFF));
  // The top bit alone does not make a system colour; this value is not one.
  EXPECT_FALSE(IsSystemColor(static_cast<int32_t>(0x80000040)));
  const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
  // A system colour resolves through the application palette, here the disabled text colour,
  // packed by RGB.
  EXPECT_EQ(ResolveColor(vbGrayText), RGB(grey.red(), grey.green(), grey.blue()));
  // Red sits in the low byte and blue in the high byte.
  EXPECT_EQ(RedOf(0x0000FF), 255);
  EXPECT_EQ(BlueOf(0xFF0000), 255);
}

TEST(Fonts, HandlesLiveUntilDeleted) {
  const int before = LiveFontCount();
  LogFontRecord record;
  record.lfHeight = -13;
  const int32_t a = CreateFontIndirect(record);
  const int32_t b = CreateFontIndirect(record);
  EXPECT_NE(a, 0);
  // Each creation gives a new handle, even for an identical record.
  EXPECT_NE(a, b);
  ASSERT_NE(FontRecordOf(a), nullptr);
  EXPECT_EQ(FontRecordOf(a)->lfHeight, -13);
  EXPECT_TRUE(DeleteFont(a));
  // A second delete of the same handle reports false instead of raising an error.
  EXPECT_FALSE(DeleteFont(a));
  EXPECT_EQ(FontRecordOf(a), nullptr);
  EXPECT_TRUE(DeleteFont(b));
  EXPECT_EQ(LiveFontCount(), before);
  record.lfHeight = 100000;  // beyond what the system makes
  // A height the system cannot make gives the zero handle rather than an exception.
  EXPECT_EQ(CreateFontIndirect(record), 0);
}

TEST(SurfaceScale, ConversionsBetweenUnits) {
  RecordingSurface screen(1500, 1500, 96);
  RecordingSurface printer(1500, 1500, 600);
  struct Case {
    const DrawingSurface& surface;
    double value;
    int16_t from, to;
    double expected;
  };
  // Worked: 1440 twips are one inch, so 96 pixels on the screen and 600 on the printer; 10 pixels
  // are 150 twips at 15 each; 2540 himetric are one inch; a point is 20 twips; vbUser equals twips
  // here because the scale mode is twips.
  const Case cases[] = {
      {screen, 1440, vbTwips, vbPixels, 96},  {printer, 1440, vbTwips, vbPixels, 600},
      {screen, 10, vbPixels, vbTwips, 150},   {screen, 2540, vbHimetric, vbTwips, 1440},
      {screen, 1, vbInches, vbTwips, 1440},   {screen, 1, vbPoints, vbTwips, 20},
      {screen, 25.4, vbMillimeters, vbInches, 1}, {screen, 1440, vbUser, vbPixels, 96},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.surface.ScaleX(c.value, c.from, c.to), c.expected, 1e-9) << c.value << " " << c.from << "->" << c.to;
    EXPECT_NEAR(c.surface.ScaleY(c.value, c.from, c.to), c.expected, 1e-9);
  }
  EXPECT_FLOAT_EQ(screen.ScaleWidth(), 1500);
  EXPECT_EQ(screen.ScaleMode(), vbTwips);
  try {
    // 42 is no unit, and the conversion raises errInvalidCall.
    screen.ScaleX(1, 42, vbTwips);
    FAIL() << "an unknown unit must be refused";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errInvalidCall);
  }
}

TEST(RecordingSurface, FontMeasuresFollowTheDocumentedRule) {
  RecordingSurface s(15000, 12000, 96);
  s.Font.Size = 10;  // em 13 px: 16 px high, 8 px per character
  EXPECT_FLOAT_EQ(s.TextHeight("X"), 240);
  EXPECT_FLOAT_EQ(s.TextWidth("XX"), 240);
  // Text with a line break is as wide as its widest line, abcd at 4 x 8 = 32 px = 480 twips, and
  // as high as two 16 px lines, also 480 twips.
  EXPECT_FLOAT_EQ(s.TextWidth("ab\r\nabcd"), 480);
  EXPECT_FLOAT_EQ(s.TextHeight("ab\r\nabcd"), 480);
  s.Font.Size = 15;  // em 20 px: 25 px high, 12 px per character
  EXPECT_FLOAT_EQ(s.TextHeight("X"), 375);
  EXPECT_FLOAT_EQ(s.TextWidth("X"), 180);
}

TEST(DeviceContext, DrawsWithTheSurfacePenAndBrush) {
  RecordingSurface s(15000, 12000, 96);
  s.ForeColor = 0x0000FF;
  s.DrawWidth = 3;
  s.DrawStyle = vbDash;
  s.FillColor = 0x00FF00;
  s.FillStyle = vbFSSolid;
  // hDC coordinates are pixels; the recorded pen carries ForeColor, DrawWidth and the dash style,
  // and the brush carries FillColor.
  s.hDC().Rectangle(1, 2, 30, 40);
  s.hDC().MoveToEx(5, 6);
  // LineTo draws from the current point and moves it, so the second LineTo starts at 7,8.
  s.hDC().LineTo(7, 8);
  s.hDC().LineTo(9, 10);
  // The colour is read when each call draws, so only the polygon gets the resolved system colour.
  s.ForeColor = vbGrayText;
  s.hDC().Polygon({{0, 0}, {10, 0}, {10, 10}});
  ASSERT_EQ(s.Ops().size(), 4u);
  EXPECT_EQ(s.Ops()[0].ToString(), "Rectangle 1 2 30 40 pen=0000FF/3/1 brush=00FF00/0");
  EXPECT_EQ(s.Ops()[1].ToString(), "Line 5 6 7 8 pen=0000FF/3/1");
  EXPECT_EQ(s.Ops()[2].ToString(), "Line 7 8 9 10 pen=0000FF/3/1");
  EXPECT_EQ(s.Ops()[3].pen.color, ResolveColor(vbGrayText));
  EXPECT_EQ(s.Ops()[3].args, (std::vector<int>{0, 0, 10, 0, 10, 10}));
}

TEST(DeviceContext, PrintUsesTheSelectedRotatedFontAndMovesAlongTheText) {
  RecordingSurface s(15000, 12000, 96);
  s.Font.Name = "Arial";
  s.Font.Size = 10;
  LogFontRecord record;
  record.lfHeight = -20;
  record.lfEscapement = 900;
  record.lfFaceName = {'A', 'r', 'i', 'a', 'l', 0};
  const int32_t rotated = CreateFontIndirect(record);
  EXPECT_EQ(s.hDC().SelectFont(0), 0) << "no font: nothing changes";
  // Selecting a font returns the one it replaces; while none was selected that is the OwnFont
  // marker, and selecting that marker again brings back the surface's own Font.
  EXPECT_EQ(s.hDC().SelectFont(rotated), DeviceContext::OwnFont);
  s.CurrentX = 1500;
  s.CurrentY = 3000;
  s.Print("ab");  // 2 x 12 px upwards
  EXPECT_EQ(s.hDC().SelectFont(DeviceContext::OwnFont), rotated);
  s.Print("c");  // 8 px to the right, in the surface's own font
  DeleteFont(rotated);
  const auto texts = s.OpsOf("Text");
  ASSERT_EQ(texts.size(), 2u);
  // Worked: CurrentX 1500 and CurrentY 3000 twips are pixels 100 and 200; the turned ab moves the
  // point 24 px up, to 176, and the plain c then moves it 8 px right, so CurrentX gains 120 twips
  // and CurrentY loses 360.
  EXPECT_EQ(texts[0].ToString(), "Text 100 200 \"ab\" 20px 90deg 000000");
  EXPECT_EQ(texts[1].ToString(), "Text 100 176 \"c\" 13px 0deg 000000");
  EXPECT_FLOAT_EQ(s.CurrentX, 1500 + 120);
  EXPECT_FLOAT_EQ(s.CurrentY, 3000 - 360);
}

TEST(RecordingSurface, MethodsClsAndPaintPicture) {
  RecordingSurface s(15000, 12000, 96);
  s.ForeColor = 0x123456;
  // Line leaves the current point at its end point.
  s.Line(150, 150, 300, 450);
  EXPECT_FLOAT_EQ(s.CurrentX, 300);
  s.FillStyle = vbFSSolid;
  s.FillColor = 0xFF;
  // BoxFilled fills with the line's own colour, 0xFF00, not with FillColor, as the expected brush
  // shows.
  s.Line(0, 0, 150, 150, 0xFF00, DrawingSurface::LineBox::BoxFilled);
  s.Circle(1500, 1500, 150);
  s.Circle(1500, 1500, 150, {}, 0.0, 3.14159265358979 / 2);
  s.BackColor = 0xE0E0E0;
  // Cls records a clear in BackColor and puts the current point back at 0,0.
  s.Cls();
  EXPECT_FLOAT_EQ(s.CurrentX, 0);
  s.PaintPicture(Picture(2540, 1270), 150, 300);  // one inch by half an inch
  std::vector<std::string> log;
  for (const RecordedOp& op : s.Ops()) log.push_back(op.ToString());
  // In pixels: 150 twips are 10, so the filled box from 0,0 to 10,10 is recorded to 11 with its
  // end pixel included; the circle of radius 10 about 100,100 spans 90 to 110 with FillColor as
  // its brush; the quarter arc from angle 0 to pi/2 starts at the right, 110,100, and ends at the
  // top, 100,90; the picture lands at 10,20, 96 x 48 px.
  const std::vector<std::string> expected = {
      "Line 10 10 20 30 pen=123456/1/0",
      "Rectangle 0 0 11 11 pen=00FF00/1/0 brush=00FF00/0",
      "Ellipse 90 90 110 110 pen=123456/1/0 brush=0000FF/0",
      "Arc 90 90 110 110 110 100 100 90 pen=123456/1/0",
      "Clear E0E0E0",
      "Picture 10 20 96 48",
  };
  EXPECT_EQ(log, expected);
}

TEST(RecordingSurface, ResizesLikeAPictureButAPrinterPageIsFixed) {
  RecordingSurface picture(1500, 1500, 96);
  // A recording surface takes any size, as a picture does.
  picture.Resize(3000, 4500);
  EXPECT_FLOAT_EQ(picture.ScaleWidth(), 3000);
  EXPECT_FLOAT_EQ(picture.ScaleHeight(), 4500);
  int moved = 0;
  // The listener is called once for each change of position.
  picture.SetGeometryListener([&] { ++moved; });
  picture.SetLeft(30);
  picture.SetTop(45);
  EXPECT_EQ(moved, 2);
  EXPECT_FLOAT_EQ(picture.Left(), 30);

  RecordingPrinter printer(12240, 15840, 600);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 12240);
  try {
    // A printer page has a fixed size, so setting its width raises errPropertyReadOnly.
    printer.SetWidth(100);
    FAIL() << "a printer page cannot be resized";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errPropertyReadOnly);
  }
  printer.EndDoc();
  EXPECT_EQ(printer.EndDocCount(), 1);
}

// A size in twips becomes whole pixels (15 twips each at 96 dots per inch, halves to even), and
// the size a resize would give is told beforehand without resizing.
TEST(RecordingSurface, TellsTheSizeAResizeGivesInWholePixels) {
  const struct {
    float asked, given;
  } cases[] = {{3000, 3000}, {3007, 3000}, {3008, 3015}, {3022.5f, 3030}, {3037.5f, 3030}, {-20, 0}};
  for (const auto& c : cases) {
    RecordingSurface picture(1500, 1500, 96);
    EXPECT_FLOAT_EQ(picture.ResizedWidth(c.asked), c.given) << c.asked;
    EXPECT_FLOAT_EQ(picture.ResizedHeight(c.asked), c.given) << c.asked;
    // Asking for the size a resize would give leaves the surface as it was.
    EXPECT_FLOAT_EQ(picture.ScaleWidth(), 1500);
    picture.Resize(c.asked, c.asked);
    EXPECT_FLOAT_EQ(picture.ScaleWidth(), c.given) << c.asked;
    EXPECT_FLOAT_EQ(picture.ScaleHeight(), c.given) << c.asked;
  }
}

TEST(PictureSurface, KeepsItsDrawingAcrossResizeAndClearsToItsBackColour) {
  PictureSurface s(1500, 1500, 96);  // 100 x 100 pixels
  ASSERT_EQ(s.image().width(), 100);
  s.ForeColor = 0;
  s.FillStyle = vbFSSolid;
  s.FillColor = 0xFF;  // red
  s.hDC().Rectangle(10, 10, 20, 20);
  EXPECT_EQ(s.image().pixel(15, 15) & 0xFFFFFF, 0xFF0000u) << "red inside";
  EXPECT_EQ(s.image().pixel(10, 10) & 0xFFFFFF, 0x000000u) << "black outline";
  // Resizing to 3000 twips makes the image 200 px wide and keeps what was drawn, with the new area
  // white.
  s.Resize(3000, 3000);
  ASSERT_EQ(s.image().width(), 200);
  EXPECT_EQ(s.image().pixel(15, 15) & 0xFFFFFF, 0xFF0000u) << "kept after a resize";
  EXPECT_TRUE(IsWhite(s.image().pixel(150, 150)));
  const Picture shot = s.Image();
  // Image() gives a Picture whose himetric width is 200 px at 2540 himetric per 96 px.
  EXPECT_NEAR(shot.WidthHimetric(), 200 * 2540.0 / 96, 1e-6);
  EXPECT_TRUE(shot.HasPixels());
  s.BackColor = 0x00FF00;
  s.Cls();
  EXPECT_EQ(s.image().pixel(15, 15) & 0xFFFFFF, 0x00FF00u);
}

TEST(PictureSurface, RectanglesTakeTheirCornersInAnyOrder) {
  PictureSurface s(1500, 1500, 96);
  s.ForeColor = 0;
  s.FillStyle = vbFSSolid;
  s.FillColor = 0xFF;
  // From the bottom right to the top left, as an elevation draws a box up from its floor line.
  s.hDC().Rectangle(60, 60, 40, 30);
  // The corners 60,60 and 40,30 are ordered first, so the fill lies between them and the outline
  // starts at the smaller corner.
  EXPECT_EQ(s.image().pixel(50, 45) & 0xFFFFFF, 0xFF0000u) << "filled";
  EXPECT_EQ(s.image().pixel(40, 30) & 0xFFFFFF, 0x000000u) << "outlined";
  s.FillColor = 0xFF00;
  // RoundRect orders its corners the same way.
  s.hDC().RoundRect(90, 90, 70, 70, 4, 4);
  EXPECT_EQ(s.image().pixel(80, 80) & 0xFFFFFF, 0x00FF00u);
}

TEST(PictureSurface, TextRotatedAndPlainLandsWhereItIsWritten) {
  PictureSurface s(6000, 6000, 96);  // 400 x 400 pixels
  s.Font.Name = "DejaVu Sans";
  s.Font.Size = 14;
  s.CurrentX = 1500;
  s.CurrentY = 1500;
  s.Print("Horizontal");
  LogFontRecord record;
  record.lfHeight = -19;
  record.lfEscapement = 900;
  record.lfFaceName = {'D', 'e', 'j', 'a', 'V', 'u', ' ', 'S', 'a', 'n', 's', 0};
  const int32_t rotated = CreateFontIndirect(record);
  const int32_t own = s.hDC().SelectFont(rotated);
  s.CurrentX = 1500;
  s.CurrentY = 5250;  // pixel 350; the text runs upwards from there
  s.Print("Upwards");
  s.hDC().SelectFont(own);
  DeleteFont(rotated);
  const QImage& image = s.image();
  // Plain text from 100,100 px runs right of its corner; text turned by 900 tenths of a degree
  // runs up from 100,350, and no ink may fall below row 360.
  EXPECT_GT(InkIn(image, QRect(100, 100, 120, 25)), 30) << "plain text to the right of its corner";
  EXPECT_GT(InkIn(image, QRect(100, 250, 25, 100)), 30) << "turned text above its corner";
  EXPECT_EQ(InkIn(image, QRect(0, 360, 400, 40)), 0) << "nothing below the turned text's corner";
}

TEST(PictureSurface, SystemColourLinesUseThePalette) {
  PictureSurface s(1500, 1500, 96);
  s.ForeColor = vbGrayText;
  s.hDC().MoveToEx(0, 50);
  s.hDC().LineTo(99, 50);
  const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
  // Lines, not only fills, resolve a system ForeColor through the palette.
  EXPECT_EQ(QColor(s.image().pixel(40, 50)), grey);
}

TEST(PictureBox, FollowsItsSurfaceAndHandsItsSizeBack) {
  QWidget parent;
  parent.resize(800, 600);
  PictureBox box(&parent, "picWhse");
  parent.show();
  EXPECT_EQ(box.objectName(), "picWhse");
  const double tpp = box.surface().TwipsPerPixelX();
  // The surface drives the widget: a size and Left in twips, divided by twips per pixel, become
  // the box's geometry; a resize of the widget comes back as the surface's scale size.
  box.surface().Resize(static_cast<float>(300 * tpp), static_cast<float>(200 * tpp));
  box.surface().SetLeft(static_cast<float>(10 * tpp));
  EXPECT_EQ(box.geometry(), QRect(10, 0, 300, 200));
  box.resize(400, 250);
  EXPECT_FLOAT_EQ(box.surface().ScaleWidth(), static_cast<float>(400 * tpp));
  EXPECT_FLOAT_EQ(box.surface().ScaleHeight(), static_cast<float>(250 * tpp));
}

TEST(Picture, LoadsAFileAndRefusesOneThatIsNoPicture) {
  // The test files are written under HOME.
  const std::string folder = std::string(std::getenv("HOME"));
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(folder + "/logo.png")));
  const Picture logo = Picture::Load(folder + "/logo.png");
  // A loaded picture's himetric size is its pixel size at the screen's dots per inch.
  EXPECT_NEAR(logo.WidthHimetric(), 40 * 2540.0 / ScreenDotsPerInchY(), 1e-6);
  EXPECT_NEAR(logo.HeightHimetric(), 20 * 2540.0 / ScreenDotsPerInchY(), 1e-6);
  // A pipe under a picture's name is refused, not waited on.
  const std::string pipe = folder + "/pipe.png";
  ::unlink(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A missing file, a folder and a pipe are each refused with errInvalidPicture.
  for (const std::string& path : {folder + "/missing.png", folder, pipe}) {
    try {
      Picture::Load(path);
      FAIL() << path;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), errInvalidPicture);
    }
  }
}

}  // namespace
}  // namespace plat
