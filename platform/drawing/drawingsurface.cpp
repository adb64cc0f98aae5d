/*
 * Turns drawing with picture-box properties, in twips, into calls in device pixels on a
 * SurfaceBackend; DeviceContext passes calls already in pixels to the same backend. Every drawing
 * call builds its pen and brush from the public colour and style fields at that moment, resolving
 * system colours, converts coordinates with PixelX and PixelY, draws, moves CurrentX and CurrentY
 * where the method says, and then calls Changed so a listener can repaint; changes of size and
 * position call Moved. Text is measured by the backend in a TextFace made from Font, or from a
 * logical font record selected into the device context, and Print moves the text position along
 * that font's escapement angle.
 */
#include "platform/drawing/drawingsurface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/screen.h"

namespace plat {
namespace {

// Lines of a text for its measures: CR LF, CR or LF end a line.
std::vector<std::string_view> LinesOf(std::string_view text) {
  // "a\r\nb\n" gives "a", "b" and "": a text ending in a line break counts one more, empty line,
  // and an empty text is one empty line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      // A CR LF pair ends one line, not two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

// ---- device context ------------------------------------------------------------------------

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  // The pen and brush are read from the surface at each call; coordinates are device pixels and
  // are not converted.
  surface_.Backend().Rectangle(left, top, right, bottom, surface_.CurrentPen(), surface_.CurrentBrush());
  surface_.Changed();
}

void DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  surface_.Backend().RoundRect(left, top, right, bottom, ellipseWidth, ellipseHeight, surface_.CurrentPen(),
                               surface_.CurrentBrush());
  surface_.Changed();
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  surface_.Backend().Ellipse(left, top, right, bottom, surface_.CurrentPen(), surface_.CurrentBrush());
  surface_.Changed();
}

void DeviceContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  surface_.Backend().Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd, surface_.CurrentPen());
  surface_.Changed();
}

void DeviceContext::Arcs(const std::vector<ArcBox>& arcs) {
  surface_.Backend().Arcs(arcs, surface_.CurrentPen());
  surface_.Changed();
}

// Only sets the start of the next LineTo; nothing is drawn and no listener is told.
void DeviceContext::MoveToEx(int x, int y) { position_ = {x, y}; }

// The position moves to the end point, so successive LineTo calls join into a path.
void DeviceContext::LineTo(int x, int y) {
  surface_.Backend().Line(position_.x, position_.y, x, y, surface_.CurrentPen());
  position_ = {x, y};
  surface_.Changed();
}

void DeviceContext::Polygon(const std::vector<PixelPoint>& points) {
  surface_.Backend().Polygon(points, surface_.CurrentPen(), surface_.CurrentBrush());
  surface_.Changed();
}

int32_t DeviceContext::SelectFont(int32_t handle) {
  // OwnFont is always accepted; any other handle must have a record from FontRecordOf. On failure
  // font_ keeps its value and 0 is returned.
  if (handle != OwnFont && FontRecordOf(handle) == nullptr) return 0;
  const int32_t previous = font_;
  font_ = handle;
  return previous;
}

// The device resolution rounded to whole dots per inch.
int DeviceContext::LogPixelsX() const { return static_cast<int>(std::lround(surface_.Backend().DotsPerInchX())); }
int DeviceContext::LogPixelsY() const { return static_cast<int>(std::lround(surface_.Backend().DotsPerInchY())); }

// ---- surface --------------------------------------------------------------------------------

DrawingSurface::DrawingSurface(std::unique_ptr<SurfaceBackend> backend) : backend_(std::move(backend)) {}

DrawingSurface::~DrawingSurface() = default;

// At 96 dots per inch this gives 15 twips per pixel.
double DrawingSurface::TwipsPerPixelX() const { return kTwipsPerInch / backend_->DotsPerInchX(); }
double DrawingSurface::TwipsPerPixelY() const { return kTwipsPerInch / backend_->DotsPerInchY(); }

// 640 pixels at 15 twips per pixel is 9600 twips.
float DrawingSurface::ScaleWidth() const {
  return static_cast<float>(backend_->PixelWidth() * TwipsPerPixelX());
}
float DrawingSurface::ScaleHeight() const {
  return static_cast<float>(backend_->PixelHeight() * TwipsPerPixelY());
}

// vbUser counts as twips. Characters are 120 twips across and 240 down; centimetres give 1440 /
// 2.54, about 566.93 twips, and himetric 1440 / 2540, about 0.567. Any other unit raises
// errInvalidCall.
double DrawingSurface::TwipsPer(int16_t scale, bool horizontal) const {
  switch (scale) {
    case vbUser:
    case vbTwips: return 1.0;
    case vbPoints: return plat::kTwipsPerPoint;
    case vbPixels: return horizontal ? TwipsPerPixelX() : TwipsPerPixelY();
    case vbCharacters: return horizontal ? 120.0 : 240.0;
    case vbInches: return kTwipsPerInch;
    case vbMillimeters: return plat::kTwipsPerMillimetre;
    case vbCentimeters: return kTwipsPerInch / 2.54;
    case vbHimetric: return kTwipsPerInch / 2540.0;
    default: Raise(errInvalidCall);
  }
}

// Goes through twips: 1 inch to vbPixels at 96 dpi is 1 × 1440 / 15 = 96.
double DrawingSurface::ScaleX(double value, int16_t fromScale, int16_t toScale) const {
  return value * TwipsPer(fromScale, true) / TwipsPer(toScale, true);
}

double DrawingSurface::ScaleY(double value, int16_t fromScale, int16_t toScale) const {
  return value * TwipsPer(fromScale, false) / TwipsPer(toScale, false);
}

// The twips value becomes whole device pixels through CLng.
int DrawingSurface::PixelX(double twips) const { return CLng(ScaleX(twips, vbTwips, vbPixels)); }
int DrawingSurface::PixelY(double twips) const { return CLng(ScaleY(twips, vbTwips, vbPixels)); }

// Without a listener nothing happens.
void DrawingSurface::Changed() const {
  if (contentListener_) contentListener_();
}

void DrawingSurface::Moved() const {
  if (geometryListener_) geometryListener_();
}

void DrawingSurface::SetLeft(float left) {
  left_ = left;
  Moved();
}

void DrawingSurface::SetTop(float top) {
  top_ = top;
  Moved();
}

// The other dimension is passed at its current size.
void DrawingSurface::SetWidth(float width) { Resize(width, ScaleHeight()); }
void DrawingSurface::SetHeight(float height) { Resize(ScaleWidth(), height); }

// Negative sizes become 0. When the pixel size is unchanged nothing happens and no listener is
// told; otherwise the backend gets the resolved BackColor for the area it gains, and a backend
// that refuses the size raises errPropertyReadOnly. Moved is told before Changed.
void DrawingSurface::Resize(float width, float height) {
  const int w = std::max(0, PixelX(width));
  const int h = std::max(0, PixelY(height));
  if (w == backend_->PixelWidth() && h == backend_->PixelHeight()) return;
  if (!backend_->Resize(w, h, ResolveColor(BackColor))) Raise(errPropertyReadOnly);
  Moved();
  Changed();
}

// 1000 twips at 15 twips per pixel gives CLng(66.67) pixels, 67 by rounding, shown as 1005 twips.
float DrawingSurface::ResizedWidth(float width) const {
  return static_cast<float>(std::max(0, PixelX(width)) * TwipsPerPixelX());
}
float DrawingSurface::ResizedHeight(float height) const {
  return static_cast<float>(std::max(0, PixelY(height)) * TwipsPerPixelY());
}

// `color` overrides ForeColor for Line and Circle. A DrawWidth below 1 becomes 1, and a DrawStyle
// outside vbSolid to vbInsideSolid draws solid.
PenSpec DrawingSurface::CurrentPen(std::optional<int32_t> color) const {
  PenSpec pen;
  pen.color = ResolveColor(color.value_or(ForeColor));
  pen.width = std::max<int>(1, DrawWidth);
  pen.style = (DrawStyle >= vbSolid && DrawStyle <= vbInsideSolid) ? DrawStyle : int16_t{vbSolid};
  return pen;
}

BrushSpec DrawingSurface::CurrentBrush() const {
  BrushSpec brush;
  brush.color = ResolveColor(FillColor);
  // A FillStyle outside vbFSSolid to vbDiagonalCross is treated as transparent.
  brush.style = (FillStyle >= vbFSSolid && FillStyle <= vbDiagonalCross) ? FillStyle : int16_t{vbFSTransparent};
  return brush;
}

TextFace DrawingSurface::FaceOf(const FontSpec& font) const {
  TextFace face;
  face.name = font.Name;
  // The device makes a font of whole pixels, as Windows does, so texts measure as in drawings
  // made there.
  face.emPixels = std::max(1.0, std::round(font.Size * backend_->DotsPerInchY() / 72.0));
  face.weight = font.Weight();
  face.italic = font.Italic;
  face.underline = font.Underline;
  face.strikeout = font.Strikethrough;
  face.charset = font.Charset;
  return face;
}

// A negative lfHeight is the em size itself; a positive one is the cell, so 24 gives 20 pixels; 0
// takes `fallbackEmPixels`. A weight of 0 or less becomes 400.
TextFace FaceOfRecord(const LogFontRecord& record, double fallbackEmPixels) {
  TextFace face;
  face.name = record.FaceName();
  if (record.lfHeight < 0) {
    face.emPixels = -static_cast<double>(record.lfHeight);
  } else if (record.lfHeight > 0) {
    // A positive height is the whole cell; the characters take about five sixths of it.
    face.emPixels = record.lfHeight * 5.0 / 6.0;
  } else {
    face.emPixels = fallbackEmPixels;
  }
  face.weight = record.lfWeight > 0 ? record.lfWeight : 400;
  face.italic = record.lfItalic != 0;
  face.underline = record.lfUnderline != 0;
  face.strikeout = record.lfStrikeOut != 0;
  face.charset = record.lfCharSet;
  return face;
}

// The widest line in pixels, converted to twips.
float DrawingSurface::TextWidth(std::string_view text) const {
  const TextFace face = FaceOf(Font);
  double widest = 0;
  for (std::string_view line : LinesOf(text)) widest = std::max(widest, backend_->Measure(line, face).width);
  return static_cast<float>(widest * TwipsPerPixelX());
}

float DrawingSurface::TextHeight(std::string_view text) const {
  const TextFace face = FaceOf(Font);
  // One line's height is measured on an empty string and multiplied by the number of lines: 3
  // lines of 16 pixels at 15 twips per pixel give 720 twips.
  const double lineHeight = backend_->Measure("", face).height;
  return static_cast<float>(lineHeight * static_cast<double>(LinesOf(text).size()) * TwipsPerPixelY());
}

void DrawingSurface::Print(std::string_view text) {
  TextFace face = FaceOf(Font);
  double angle = 0;
  // A selected record replaces the face, using the own font's em size where its height is 0;
  // lfEscapement is in tenths of a degree. If the handle no longer finds a record, the own font is
  // used at 0 degrees.
  if (dc_.font_ != DeviceContext::OwnFont) {
    if (const LogFontRecord* record = FontRecordOf(dc_.font_)) {
      face = FaceOfRecord(*record, face.emPixels);
      angle = record->lfEscapement / 10.0;
    }
  }
  backend_->Text(PixelX(CurrentX), PixelY(CurrentY), text, face, angle, ResolveColor(ForeColor));
  // The position moves by the advance along the angle; y is subtracted because it grows downwards.
  // At 90 degrees, an advance of 100 pixels at 15 twips per pixel lowers CurrentY by 1500 twips
  // and leaves CurrentX unchanged.
  const double advance = backend_->Measure(text, face).width;
  const double radians = angle * std::numbers::pi / 180.0;
  CurrentX = static_cast<float>(CurrentX + advance * TwipsPerPixelX() * std::cos(radians));
  CurrentY = static_cast<float>(CurrentY - advance * TwipsPerPixelY() * std::sin(radians));
  Changed();
}

// For a box the corners are ordered and the right and bottom edges widened by one so both end
// points are inside: (10, 10) to (5, 20) gives Rectangle(5, 10, 11, 21). BoxFilled replaces the
// brush with a solid one in the pen's colour.
void DrawingSurface::Line(float x1, float y1, float x2, float y2, std::optional<int32_t> color, LineBox box) {
  const PenSpec pen = CurrentPen(color);
  const int l = PixelX(x1), t = PixelY(y1), r = PixelX(x2), b = PixelY(y2);
  if (box == LineBox::None) {
    backend_->Line(l, t, r, b, pen);
  } else {
    BrushSpec brush = CurrentBrush();
    if (box == LineBox::BoxFilled) brush = BrushSpec{pen.color, vbFSSolid};
    backend_->Rectangle(std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1, pen, brush);
  }
  // The text position keeps the unrounded twips.
  CurrentX = x2;
  CurrentY = y2;
  Changed();
}

void DrawingSurface::Circle(float x, float y, float radius, std::optional<int32_t> color,
                            std::optional<double> start, std::optional<double> end, double aspect) {
  const PenSpec pen = CurrentPen(color);
  const int cx = PixelX(x), cy = PixelY(y);
  // The radius runs along the longer axis: an ellipse of a given radius is as wide (or as high)
  // as a circle of that radius.
  double rx = ScaleX(radius, vbTwips, vbPixels);
  double ry = ScaleY(radius, vbTwips, vbPixels);
  if (aspect > 1.0) rx /= aspect;
  else ry *= aspect;
  const int l = CLng(cx - rx), t = CLng(cy - ry), r = CLng(cx + rx), b = CLng(cy + ry);
  // With neither angle given a filled ellipse is drawn; with either one an unfilled arc, the
  // missing start being 0 and the missing end 2π.
  if (!start && !end) {
    backend_->Ellipse(l, t, r, b, pen, CurrentBrush());
  } else {
    // The sign of each angle is dropped.
    const double a0 = std::fabs(start.value_or(0.0));
    const double a1 = std::fabs(end.value_or(2 * std::numbers::pi));
    // Start and end are the points of the ellipse at those angles, y subtracted so angles run
    // counterclockwise on screen; an angle of 0 gives (cx + rx, cy).
    backend_->Arc(l, t, r, b, CLng(cx + rx * std::cos(a0)), CLng(cy - ry * std::sin(a0)),
                  CLng(cx + rx * std::cos(a1)), CLng(cy - ry * std::sin(a1)), pen);
  }
  CurrentX = x;
  CurrentY = y;
  Changed();
}

// The backend drops what was drawn and takes the resolved BackColor as the new background.
void DrawingSurface::Cls() {
  backend_->Clear(ResolveColor(BackColor));
  CurrentX = 0;
  CurrentY = 0;
  Changed();
}

void DrawingSurface::PaintPicture(const Picture& picture, float x, float y, std::optional<float> width,
                                  std::optional<float> height) {
  // Without a size the picture's own himetric size is used: 2540 himetric is 1440 twips, 96 pixels
  // at 96 dpi.
  const double w = width ? *width : ScaleX(picture.WidthHimetric(), vbHimetric, vbTwips);
  const double h = height ? *height : ScaleY(picture.HeightHimetric(), vbHimetric, vbTwips);
  backend_->DrawPicture(picture, PixelX(x), PixelY(y), PixelX(w), PixelY(h));
  Changed();
}

// Copies what has been drawn so far into a Picture through the backend.
Picture DrawingSurface::Image() const { return backend_->Snapshot(); }

}  // namespace plat
