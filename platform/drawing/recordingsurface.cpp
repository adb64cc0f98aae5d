/*
 * Records every device call of a surface as a RecordedOp instead of drawing, for tests.
 * RecordingBackend appends each call with its pixel arguments, pen, brush and text to its public
 * ops list; RecordingSurface and RecordingPrinter keep a pointer to that backend to read the list.
 * Text is measured by fixed rules, so tests can work out positions by hand. RecordingPrinter keeps
 * its sheet upright in portraitWidth_ and portraitHeight_ and lays the printable page in pixels,
 * less the margin on each side, whenever the set-up changes. Its ApplySetup raises error 483 for a
 * changed setting a test has refused, before anything changes.
 */
#include "platform/drawing/recordingsurface.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/runtime/runtimeerror.h"

#include "platform/runtime/units.h"

namespace plat {
namespace {

std::string Hex(uint32_t value) {
  char buffer[16];
  // Zero-padded upper-case hex of at least six digits: 0xFF prints as 0000FF.
  std::snprintf(buffer, sizeof buffer, "%06X", value);
  return buffer;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes of "é" count
// once.
size_t Characters(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

std::string RecordedOp::ToString() const {
  std::string out = kind;
  for (int v : args) out += " " + std::to_string(v);
  // A Text op shows its em, angle and colour and returns before the pen and brush, which it never
  // carries.
  if (kind == "Text") {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %gpx %gdeg ", face.emPixels, angle);
    return out + " \"" + text + "\"" + buffer + Hex(color);
  }
  // Pen for every kind that draws an outline; the brush below only for the kinds that fill, so Arc
  // and Line show none.
  if (kind == "Rectangle" || kind == "RoundRect" || kind == "Ellipse" || kind == "Arc" || kind == "Line" ||
      kind == "Polygon") {
    out += " pen=" + Hex(pen.color) + "/" + std::to_string(pen.width) + "/" + std::to_string(pen.style);
  }
  if (kind == "Rectangle" || kind == "RoundRect" || kind == "Ellipse" || kind == "Polygon") {
    out += " brush=" + Hex(brush.color) + "/" + std::to_string(brush.style);
  }
  if (kind == "Clear") out += " " + Hex(color);
  return out;
}

class RecordingBackend : public SurfaceBackend {
public:
  RecordingBackend(int width, int height, double dpi, bool resizable)
      : width_(width), height_(height), dpi_(dpi), resizable_(resizable) {}

  double DotsPerInchX() const override { return dpi_; }
  double DotsPerInchY() const override { return dpi_; }
  int PixelWidth() const override { return width_; }
  int PixelHeight() const override { return height_; }
  // A printer's page takes its size from the paper, never from a caller.
  void SetPage(int width, int height) {
    width_ = width;
    height_ = height;
  }
  bool Resize(int width, int height, uint32_t) override {
    // A printer's backend is made not resizable, so Resize fails for it and nothing is recorded.
    if (!resizable_) return false;
    width_ = width;
    height_ = height;
    Add(Op("Resize", {width, height}));
    return true;
  }
  void Clear(uint32_t background) override {
    RecordedOp op = Op("Clear", {});
    op.color = background;
    Add(std::move(op));
  }
  void Rectangle(int l, int t, int r, int b, const PenSpec& pen, const BrushSpec& brush) override {
    Add(Op("Rectangle", {l, t, r, b}, pen, brush));
  }
  void RoundRect(int l, int t, int r, int b, int w, int h, const PenSpec& pen, const BrushSpec& brush) override {
    Add(Op("RoundRect", {l, t, r, b, w, h}, pen, brush));
  }
  void Ellipse(int l, int t, int r, int b, const PenSpec& pen, const BrushSpec& brush) override {
    Add(Op("Ellipse", {l, t, r, b}, pen, brush));
  }
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye, const PenSpec& pen) override {
    Add(Op("Arc", {l, t, r, b, xs, ys, xe, ye}, pen));
  }
  void Line(int x1, int y1, int x2, int y2, const PenSpec& pen) override { Add(Op("Line", {x1, y1, x2, y2}, pen)); }
  void Polygon(const std::vector<PixelPoint>& points, const PenSpec& pen, const BrushSpec& brush) override {
    std::vector<int> args;
    for (const PixelPoint& p : points) {
      args.push_back(p.x);
      args.push_back(p.y);
    }
    Add(Op("Polygon", std::move(args), pen, brush));
  }
  void Text(int x, int y, std::string_view text, const TextFace& face, double angle, uint32_t color) override {
    RecordedOp op = Op("Text", {x, y});
    op.text = std::string(text);
    op.face = face;
    op.angle = angle;
    op.color = color;
    Add(std::move(op));
  }
  TextExtent Measure(std::string_view text, const TextFace& face) const override {
    // With an em of 13.3 pixels the em rounds to 13, each character is round(7.8) = 8 pixels wide
    // and the height is 13 + round(3.25) = 16, so "abc" measures 24 by 16.
    const double em = std::round(face.emPixels);
    return {static_cast<double>(Characters(text)) * std::round(0.6 * em), em + std::round(em / 4)};
  }
  void DrawPicture(const Picture&, int x, int y, int w, int h) override { Add(Op("Picture", {x, y, w, h})); }
  // No pixels are kept: the picture only has the page size, converted from pixels at 2540 units
  // per inch, so 96 pixels at 96 dots per inch give 2540.
  Picture Snapshot() const override { return Picture(width_ * 2540.0 / dpi_, height_ * 2540.0 / dpi_); }

  // Ops that take no pen or brush get the defaults, which ToString shows only for drawing kinds.
  static RecordedOp Op(std::string kind, std::vector<int> args, const PenSpec& pen = {}, const BrushSpec& brush = {}) {
    RecordedOp op;
    op.kind = std::move(kind);
    op.args = std::move(args);
    op.pen = pen;
    op.brush = brush;
    return op;
  }
  void Add(RecordedOp op) { ops.push_back(std::move(op)); }
  // A copy of the matching ops in recorded order; empty when none match.
  std::vector<RecordedOp> OpsOf(const std::string& kind) const {
    std::vector<RecordedOp> out;
    for (const RecordedOp& op : ops) {
      if (op.kind == kind) out.push_back(op);
    }
    return out;
  }

  std::vector<RecordedOp> ops;

private:
  int width_, height_;
  double dpi_;
  bool resizable_;
};

namespace {
// Rounded to the nearest pixel: 1440 twips (one inch) at 96 dots per inch give 96 pixels.
int Pixels(float twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }
}  // namespace

RecordingSurface::RecordingSurface(float widthTwips, float heightTwips, double dotsPerInch)
    : DrawingSurface(std::make_unique<RecordingBackend>(Pixels(widthTwips, dotsPerInch),
                                                        Pixels(heightTwips, dotsPerInch), dotsPerInch, true)) {
  // Backend() returns the backend handed to the base, the RecordingBackend built just above, so
  // the downcast holds for the surface's lifetime.
  recorder_ = static_cast<RecordingBackend*>(&Backend());
}
RecordingSurface::~RecordingSurface() = default;
const std::vector<RecordedOp>& RecordingSurface::Ops() const { return recorder_->ops; }
std::vector<RecordedOp> RecordingSurface::OpsOf(const std::string& kind) const { return recorder_->OpsOf(kind); }
void RecordingSurface::ClearOps() { recorder_->ops.clear(); }

RecordingPrinter::RecordingPrinter(float widthTwips, float heightTwips, double dotsPerInch)
    : PrinterSurface(std::make_unique<RecordingBackend>(Pixels(widthTwips, dotsPerInch),
                                                        Pixels(heightTwips, dotsPerInch), dotsPerInch, false),
                     PrinterSetup{}),
      portraitWidth_(widthTwips),
      portraitHeight_(heightTwips),
      dpi_(dotsPerInch) {
  recorder_ = static_cast<RecordingBackend*>(&Backend());
  // A sheet of its own size.
  PrinterSetup setup;
  // A user size in points (20 twips each) equal to the given size, so the whole sheet is printable
  // with no margin: 12240 twips become 612 points.
  setup.PaperSize = vbPRPSUser;
  setup.Sheet = PaperSheet{widthTwips / kTwipsPerPoint, heightTwips / kTwipsPerPoint, PaperSheet::Point, {}};
  // Adopt sets the set-up without ApplySetup, so no refusal check runs; the page already has its
  // pixel size from the base constructor.
  Adopt(setup);
}

RecordingPrinter::RecordingPrinter(std::string deviceName, int16_t paperSize, int16_t orientation, float marginTwips,
                                   double dotsPerInch)
    : PrinterSurface(std::make_unique<RecordingBackend>(1, 1, dotsPerInch, false), PrinterSetup{}),
      deviceName_(std::move(deviceName)),
      margin_(marginTwips),
      dpi_(dotsPerInch) {
  recorder_ = static_cast<RecordingBackend*>(&Backend());
  const PaperTwips paper = PaperSizeTwips(paperSize);
  portraitWidth_ = paper.width;
  portraitHeight_ = paper.height;
  PrinterSetup setup;
  setup.PaperSize = paperSize;
  setup.Orientation = orientation;
  Adopt(setup);
  // Lay must follow the upright size and the set-up, since it turns that size by the orientation.
  Lay(orientation);
}

RecordingPrinter::~RecordingPrinter() = default;

// Landscape swaps the upright sheet: 12240 by 15840 twips lies 15840 wide.
float RecordingPrinter::PaperWidth() const {
  return Orientation() == vbPRORLandscape ? portraitHeight_ : portraitWidth_;
}

float RecordingPrinter::PaperHeight() const {
  return Orientation() == vbPRORLandscape ? portraitWidth_ : portraitHeight_;
}

void RecordingPrinter::Refuse(std::string setting) { refused_.push_back(std::move(setting)); }

void RecordingPrinter::Lay(int16_t orientation) {
  const bool landscape = orientation == vbPRORLandscape;
  // For 12240 by 15840 twips in landscape with a 360-twip margin, the page is 15120 by 11520
  // twips, which at 600 dots per inch is 6300 by 4800 pixels.
  const float width = (landscape ? portraitHeight_ : portraitWidth_) - 2 * margin_;
  const float height = (landscape ? portraitWidth_ : portraitHeight_) - 2 * margin_;
  recorder_->SetPage(Pixels(width, dpi_), Pixels(height, dpi_));
}

void RecordingPrinter::ApplySetup(const PrinterSetup& next) {
  const PrinterSetup& now = Setup();
  // The names match the strings Refuse takes, so a refusal is found by name.
  const std::pair<const char*, bool> changes[] = {
      {"Orientation", next.Orientation != now.Orientation}, {"PaperSize", PaperChanged(now, next)},
      {"Copies", next.Copies != now.Copies},                {"Duplex", next.Duplex != now.Duplex},
      {"PrintQuality", next.PrintQuality != now.PrintQuality}, {"ColorMode", next.ColorMode != now.ColorMode},
      {"PaperBin", next.PaperBin != now.PaperBin},
  };
  for (const auto& [setting, changed] : changes) {
    // Only a changed setting is checked, so setting a refused one to its present value passes;
    // raising here leaves the sheet and page unchanged.
    if (changed && std::find(refused_.begin(), refused_.end(), setting) != refused_.end()) Raise(errPrinterProperty);
  }
  if (PaperChanged(now, next)) {
    // A user size takes the sheet's own size, any other code the size that code stands for, both
    // upright.
    const PaperTwips paper = next.PaperSize == vbPRPSUser ? SheetTwips(next.Sheet) : PaperSizeTwips(next.PaperSize);
    portraitWidth_ = paper.width;
    portraitHeight_ = paper.height;
  }
  // The page is laid again on every applied set-up, even when only, say, the copies changed.
  Lay(next.Orientation);
}

void RecordingPrinter::EndDoc() {
  // Each call is counted and recorded, whether or not anything was drawn.
  ++endDocs_;
  recorder_->Add(RecordingBackend::Op("EndDoc", {}));
}
// NewPage and KillDoc are only recorded; the ops list is kept.
void RecordingPrinter::NewPage() { recorder_->Add(RecordingBackend::Op("NewPage", {})); }
void RecordingPrinter::KillDoc() { recorder_->Add(RecordingBackend::Op("KillDoc", {})); }
const std::vector<RecordedOp>& RecordingPrinter::Ops() const { return recorder_->ops; }
std::vector<RecordedOp> RecordingPrinter::OpsOf(const std::string& kind) const { return recorder_->OpsOf(kind); }

}  // namespace plat
