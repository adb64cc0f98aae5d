#pragma once
// Drawing surfaces for tests: they draw nothing and record every device operation with its
// pixel coordinates, pen, brush and font instead. Their fonts have fixed, simple measures, so a
// test can work out positions by hand: a font of em height e pixels (the size in points at the
// surface's resolution, rounded to whole pixels) is e + round(e / 4) pixels high, and every
// character is round(0.6 e) pixels wide. At 96 dots per inch (15 twips per pixel) a 10-point
// font is 240 twips high and 120 twips wide per character.
#include <string>
#include <vector>

#include "platform/drawing/printersurface.h"

namespace plat {

struct RecordedOp {
  std::string kind;       // "Rectangle", "RoundRect", "Ellipse", "Arc", "Line", "Polygon", "Text",
                          // "Picture", "Clear", "Resize", "NewPage", "EndDoc", "KillDoc"
  std::vector<int> args;  // the pixel values in the order the operation takes them
  PenSpec pen;
  BrushSpec brush;
  std::string text;
  TextFace face;
  double angle = 0;
  uint32_t color = 0;

  // "Rectangle 1 2 30 40 pen=000000/1/0 brush=FFFFFF/0", "Text 10 20 \"abc\" 13px 90deg 000000"
  std::string ToString() const;
};

class RecordingBackend;

class RecordingSurface : public DrawingSurface {
public:
  RecordingSurface(float widthTwips, float heightTwips, double dotsPerInch = 96);
  ~RecordingSurface() override;

  const std::vector<RecordedOp>& Ops() const;
  // The operations of one kind.
  std::vector<RecordedOp> OpsOf(const std::string& kind) const;
  void ClearOps();

private:
  RecordingBackend* recorder_;
};

// A printer that records like RecordingSurface. Its sheet is either a plain size, all of it
// printable, or a paper size turned by the orientation with a margin around the printable part;
// changing the orientation turns the sheet, changing the paper size takes the new paper's size.
class RecordingPrinter : public PrinterSurface {
public:
  RecordingPrinter(float widthTwips, float heightTwips, double dotsPerInch = 600);
  RecordingPrinter(std::string deviceName, int16_t paperSize, int16_t orientation, float marginTwips,
                   double dotsPerInch = 600);
  ~RecordingPrinter() override;

  void EndDoc() override;
  void NewPage() override;
  void KillDoc() override;
  std::string DeviceName() const override { return deviceName_; }
  std::string DriverName() const override { return driverName_; }
  std::string Port() const override { return port_; }
  void SetDriverAndPort(std::string driver, std::string port) {
    driverName_ = std::move(driver);
    port_ = std::move(port);
  }
  float PaperWidth() const override;
  float PaperHeight() const override;

  // A setting the printer refuses with error 483: "Orientation", "PaperSize", "Copies",
  // "Duplex", "PrintQuality", "ColorMode" or "PaperBin".
  void Refuse(std::string setting);

  const std::vector<RecordedOp>& Ops() const;
  std::vector<RecordedOp> OpsOf(const std::string& kind) const;
  int EndDocCount() const { return endDocs_; }

protected:
  void ApplySetup(const PrinterSetup& next) override;

private:
  void Lay(int16_t orientation);

  RecordingBackend* recorder_;
  std::string deviceName_ = "Recording Printer";
  std::string driverName_;
  std::string port_;
  float portraitWidth_ = 0;  // the sheet upright
  float portraitHeight_ = 0;
  float margin_ = 0;
  double dpi_ = 600;
  std::vector<std::string> refused_;
  int endDocs_ = 0;
};

}  // namespace plat
