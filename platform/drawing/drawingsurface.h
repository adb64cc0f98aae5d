#pragma once
// A drawing surface with picture-box semantics: coordinates in twips (1440 per
// inch) from the top-left corner, y growing downwards; a pen and a brush made of the public
// ForeColor, DrawWidth, DrawStyle, FillColor and FillStyle; a current font with TextWidth and
// TextHeight; a text position with Print; the Line, Circle, Cls and PaintPicture methods; and a
// device context that draws in device pixels with the same pen and brush and can hold a selected
// (rotated) font. The device under it is a backend: an image (PictureSurface), the printer
// (PrinterSurface) or a recorder (RecordingSurface).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/drawing/fonts.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/surfacebackend.h"

namespace plat {

// Units of ScaleX and ScaleY.
enum ScaleModeValue : int16_t {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbCharacters = 4,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
  vbHimetric = 8,
};

class DrawingSurface;

// The device context of a surface: shapes in device pixels, drawn with the surface's current
// pen and brush, and text in the font selected into it.
class DeviceContext {
public:
  // Stands for the surface's own font (its Font property) among the font handles.
  static constexpr int32_t OwnFont = -1;

  void Rectangle(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  // Arcs in the same pen, as one Arc call each.
  void Arcs(const std::vector<ArcBox>& arcs);
  void MoveToEx(int x, int y);
  void LineTo(int x, int y);
  void Polygon(const std::vector<PixelPoint>& points);

  // Selects a logical font (or OwnFont) and returns the one it replaces. A handle that is not a
  // live font (0 among them) changes nothing and returns 0.
  int32_t SelectFont(int32_t handle);
  int32_t SelectedFont() const { return font_; }

  int LogPixelsX() const;
  int LogPixelsY() const;

private:
  friend class DrawingSurface;
  explicit DeviceContext(DrawingSurface& surface) : surface_(surface) {}
  DrawingSurface& surface_;
  int32_t font_ = OwnFont;
  PixelPoint position_;
};

class DrawingSurface {
public:
  virtual ~DrawingSurface();
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  // The pen, brush and text state, read whenever something is drawn. Colours are &HBBGGRR
  // values or system colours (&H80000000 + n).
  int32_t ForeColor = 0;
  int32_t BackColor = 0xFFFFFF;
  int32_t FillColor = 0;
  int16_t FillStyle = vbFSTransparent;
  int16_t DrawStyle = vbSolid;
  int16_t DrawWidth = 1;  // pixels
  float CurrentX = 0;
  float CurrentY = 0;
  FontSpec Font;

  // ---- scale ----
  // The surfaces of this program always count in twips.
  int16_t ScaleMode() const { return vbTwips; }
  float ScaleWidth() const;
  float ScaleHeight() const;
  // A horizontal (vertical) length converted between units; vbPixels are the device's.
  double ScaleX(double value, int16_t fromScale, int16_t toScale) const;
  double ScaleY(double value, int16_t fromScale, int16_t toScale) const;
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

  // ---- placement and size, in twips of the window the surface sits in ----
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return ScaleWidth(); }
  float Height() const { return ScaleHeight(); }
  void SetLeft(float left);
  void SetTop(float top);
  // A size that the device cannot take (a printer page) raises error 383.
  void SetWidth(float width);
  void SetHeight(float height);
  void Resize(float width, float height);
  // The width (height) in twips that Resize gives the surface for `width` (`height`): whole
  // pixels of its device.
  float ResizedWidth(float width) const;
  float ResizedHeight(float height) const;

  // ---- text ----
  // The width of the widest line and the height of all lines of `text`, in the current font.
  float TextWidth(std::string_view text) const;
  float TextHeight(std::string_view text) const;
  // Writes `text` at (CurrentX, CurrentY) in the font selected into the device context (the
  // surface's own font unless a rotated one is selected) and ForeColor, without ending the line:
  // the text position moves to where the text ends.
  void Print(std::string_view text);

  // ---- methods ----
  enum class LineBox { None, Box, BoxFilled };
  // A line, or with Box a rectangle (filled by FillStyle and FillColor), with BoxFilled a
  // rectangle filled with the line's colour. ForeColor unless `color` is given. The text
  // position moves to (x2, y2).
  void Line(float x1, float y1, float x2, float y2, std::optional<int32_t> color = {},
            LineBox box = LineBox::None);
  // A circle or ellipse (aspect = height / width), or the arc from `start` to `end` radians
  // counterclockwise.
  void Circle(float x, float y, float radius, std::optional<int32_t> color = {},
              std::optional<double> start = {}, std::optional<double> end = {}, double aspect = 1.0);
  // Erases the drawing with BackColor and puts the text position at the top left.
  void Cls();
  // Paints a picture with its top left at (x, y), at its own size unless one is given.
  void PaintPicture(const Picture& picture, float x, float y, std::optional<float> width = {},
                    std::optional<float> height = {});
  // The persistent image: what has been drawn so far.
  Picture Image() const;

  DeviceContext& hDC() { return dc_; }

  // Told after every change of the drawing and of the placement or size (the widget that shows
  // the surface repaints or moves).
  void SetContentListener(std::function<void()> listener) { contentListener_ = std::move(listener); }
  void SetGeometryListener(std::function<void()> listener) { geometryListener_ = std::move(listener); }

protected:
  explicit DrawingSurface(std::unique_ptr<SurfaceBackend> backend);
  SurfaceBackend& Backend() const { return *backend_; }
  // Tell the listeners of a change of the drawing, and of the placement or size.
  void Changed() const;
  void Moved() const;

private:
  friend class DeviceContext;
  PenSpec CurrentPen(std::optional<int32_t> color = {}) const;
  BrushSpec CurrentBrush() const;
  TextFace FaceOf(const FontSpec& font) const;
  int PixelX(double twips) const;
  int PixelY(double twips) const;
  double TwipsPer(int16_t scale, bool horizontal) const;

  std::unique_ptr<SurfaceBackend> backend_;
  DeviceContext dc_{*this};
  float left_ = 0;
  float top_ = 0;
  std::function<void()> contentListener_;
  std::function<void()> geometryListener_;
};

// A text face for a logical font record, as the device draws it.
TextFace FaceOfRecord(const LogFontRecord& record, double fallbackEmPixels);

}  // namespace plat
