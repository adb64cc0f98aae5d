#pragma once
// The backend of a picture kept as the list of what was drawn on it, in device pixels, instead of
// as pixels. A picture far larger than the screen (a drawing zoomed in) then costs memory by the
// number of its shapes, not by its size; any part of it becomes pixels on request, by playing the
// shapes that reach into that part, in their order, into an image of that part alone. Played
// whole, the list gives the very pixels the shapes give drawn straight into an image. Only the
// platform's drawing layer includes this.
#include <QFontMetricsF>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/surfacebackend.h"

namespace plat {

class DisplayListBackend : public SurfaceBackend {
public:
  DisplayListBackend(int width, int height, double dotsPerInch);

  double DotsPerInchX() const override { return dpi_; }
  double DotsPerInchY() const override { return dpi_; }
  int PixelWidth() const override { return width_; }
  int PixelHeight() const override { return height_; }
  bool Resize(int width, int height, uint32_t background) override;
  void Clear(uint32_t background) override;
  void Rectangle(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) override;
  void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight, const PenSpec& pen,
                 const BrushSpec& brush) override;
  void Ellipse(int left, int top, int right, int bottom, const PenSpec& pen, const BrushSpec& brush) override;
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd,
           const PenSpec& pen) override;
  void Arcs(const std::vector<ArcBox>& arcs, const PenSpec& pen) override;
  void Line(int x1, int y1, int x2, int y2, const PenSpec& pen) override;
  void Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) override;
  void Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) override;
  TextExtent Measure(std::string_view text, const TextFace& face) const override;
  void DrawPicture(const Picture& picture, int x, int y, int width, int height) override;
  Picture Snapshot() const override;

  // The pixels of `area`, a part of the picture in its pixels, drawn on `reused` when that is an
  // image of the area's size.
  QImage Render(const QRect& area, QImage reused = {}) const;
  // The number of shapes kept.
  size_t Count() const { return items_.size(); }
  // Takes over another list's drawing, size and background.
  void CopyFrom(const DisplayListBackend& other);

private:
  enum class Kind : uint8_t { Rectangle, RoundRect, Ellipse, Arc, Arcs, Line, Polygon, Text, Picture };
  struct Item {
    Kind kind;
    PenSpec pen;
    BrushSpec brush;
    int v[8];        // the coordinates of the call, in its order
    uint32_t extra;  // where its points, arcs, text or picture are kept
    QRect bounds;    // every pixel it may touch
  };
  struct TextItem {
    std::string text;
    uint32_t face;
    double angle;
    uint32_t color;
  };

  // Keeps an item unless it lies wholly outside the picture.
  void Add(const Item& item);
  // Plays the items that reach into `area` into `target`, moved by -area.topLeft().
  void PlayInto(SurfaceBackend& target, const QRect& area) const;
  const QFontMetricsF& MetricsOf(const TextFace& face) const;
  uint32_t FaceIndex(const TextFace& face);

  int width_;
  int height_;
  double dpi_;
  uint32_t background_ = 0xFFFFFF;
  std::vector<Item> items_;
  std::vector<PixelPoint> points_;
  std::vector<ArcBox> arcs_;
  std::vector<TextItem> texts_;
  std::vector<TextFace> faces_;
  std::vector<Picture> pictures_;
  // Fonts are measured on an image of the picture's resolution, as on the picture itself.
  QImage measuringDevice_;
  mutable std::optional<TextFace> measuredFace_;
  mutable std::optional<QFontMetricsF> metrics_;
};

}  // namespace plat
