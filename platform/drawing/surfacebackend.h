#pragma once
// What a drawing surface needs of the device under it, in device pixels: the pen and brush
// come resolved with every call, so a backend needs no drawing state of its own. Backends: a
// painter on an image or on the printer (Qt), and a recorder for tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/picture.h"

namespace plat {

// DrawStyle values.
enum DrawStyleValue : int16_t {
  vbSolid = 0,
  vbDash = 1,
  vbDot = 2,
  vbDashDot = 3,
  vbDashDotDot = 4,
  vbInvisible = 5,
  vbInsideSolid = 6,
};

// FillStyle values.
enum FillStyleValue : int16_t {
  vbFSSolid = 0,
  vbFSTransparent = 1,
  vbHorizontalLine = 2,
  vbVerticalLine = 3,
  vbUpwardDiagonal = 4,
  vbDownwardDiagonal = 5,
  vbCross = 6,
  vbDiagonalCross = 7,
};

struct PenSpec {
  uint32_t color = 0;  // &HBBGGRR, resolved
  int width = 1;       // pixels
  int16_t style = vbSolid;
};

struct BrushSpec {
  uint32_t color = 0xFFFFFF;
  int16_t style = vbFSTransparent;
};

// A font as the device draws it: the em height in device pixels.
struct TextFace {
  std::string name;
  double emPixels = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  int charset = 0;
};

struct TextExtent {
  double width = 0;   // pixels
  double height = 0;  // pixels: the line height, ascent and descent together
};

struct PixelPoint {
  int x = 0;
  int y = 0;
};

// The box of an ellipse and the two points whose rays bound an arc of it (see Arc).
struct ArcBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int xStart = 0;
  int yStart = 0;
  int xEnd = 0;
  int yEnd = 0;
};

class SurfaceBackend {
public:
  virtual ~SurfaceBackend() = default;

  virtual double DotsPerInchX() const = 0;
  virtual double DotsPerInchY() const = 0;
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  // Changes the size, keeping what is drawn at the top left; false when the device has a fixed
  // size (a printer page).
  virtual bool Resize(int width, int height, uint32_t background) = 0;

  virtual void Clear(uint32_t background) = 0;
  // Right and bottom are outside the shape, as in Windows GDI, so shapes have the pixel sizes of
  // drawings made there.
  virtual void Rectangle(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) = 0;
  virtual void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                         const PenSpec& pen, const BrushSpec& brush) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) = 0;
  // The arc of the ellipse in the box, counterclockwise from the ray through (xStart, yStart) to
  // the ray through (xEnd, yEnd).
  virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
                   const PenSpec& pen) = 0;
  // Several arcs in one pen, the same as one Arc call each in turn; a device may draw them at once.
  virtual void Arcs(const std::vector<ArcBox>& arcs, const PenSpec& pen) {
    for (const ArcBox& a : arcs) Arc(a.left, a.top, a.right, a.bottom, a.xStart, a.yStart, a.xEnd, a.yEnd, pen);
  }
  // Leaves out the last pixel.
  virtual void Line(int x1, int y1, int x2, int y2, const PenSpec& pen) = 0;
  virtual void Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) = 0;
  // `text` with the top left of its cell at (x, y), turned counterclockwise by `angle` degrees
  // about that point; the background stays as it is.
  virtual void Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) = 0;
  virtual TextExtent Measure(std::string_view text, const TextFace& face) const = 0;
  virtual void DrawPicture(const Picture& picture, int x, int y, int width, int height) = 0;
  // What is drawn so far, as a picture.
  virtual Picture Snapshot() const = 0;
};

}  // namespace plat
