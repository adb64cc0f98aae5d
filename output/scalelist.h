#pragma once
// The scales the print output set-up offers, worked out without a window: the page fitted into
// the preview box, the fit-to-page scale and the standard scales at which the drawing (with its
// offsets and the room for its dimension lines) stays on the page, each with its caption and
// its printed size, and the smallest scale number offered.
//
// A scale factor is printer twips per metre of the layout; a scale of 1 : N has the factor
// kTwipsPerInch x kInchesPerMetreRounded / N (platform/runtime/units.h). Captions and printed
// sizes are in the unit system of ActiveMetric.
#include <string>
#include <vector>

namespace bym {

// The preview box as designed, in twips of the screen.
inline constexpr float kPreviewWidth = 6855;
inline constexpr float kPreviewHeight = 3615;

// Preview twips per printer twip: the printable page shrunk to fit the preview box.
float PreviewRatioFor(float previewWidth, float previewHeight, float printableWidth, float printableHeight);

struct ScaleListInput {
  float PageWidth = 0;  // the preview box resized to the page, preview twips
  float PageHeight = 0;
  float PreviewRatio = 0;
  float Xoffset = 0;  // printer twips
  float Yoffset = 0;
  float DimHeight = 0;
  float AreaWidth = 0;  // metres
  float AreaDepth = 0;
};

struct ScaleRow {
  std::string Caption;      // "Scale To Use"
  std::string PrintWidth;   // millimetres or inches from the page's left edge, "0.00"
  std::string PrintHeight;  // the same from the top edge
  std::string Number;       // N of 1 : N, a whole number
  double ScaleFactor = 0;
};

struct ScaleList {
  std::vector<ScaleRow> Rows;  // the fit-to-page scale first, then the standard ones by N
  std::string MinimumScale;    // the smallest N offered, "" when no scale fits
  double PrintScaleFactor = 0;  // the default: the first scale that fits, 0 when none does
  std::string DefaultCaption;
};

// The scales that fit. A scale of 0 or less (offsets larger than the page) never fits.
ScaleList BuildScales(const ScaleListInput& in);

// Whether the drawing at `scaleFactor` stays on the page.
bool ScaleFits(const ScaleListInput& in, double scaleFactor);

// The numbers N of the standard scales in the order offered: metric 1:10 to 1:100 by 1 and
// 1:150 to 1:1000 by 50; otherwise one inch to k feet, N = 12 k, for k = 1 to 10 and 15 to 100
// by 5.
std::vector<int> StandardScaleNumbers(bool metric);
double StandardScaleFactor(int n);
// The factor of a scale typed as 1 : n; n must be above 0.
double CustomScaleFactor(float n);
// N of a scale factor, written as a whole number.
std::string ScaleNumberText(double scaleFactor);

// The printer's sheet as the set-up shows it: " 215.9 x 279.4" (millimetres) or " 8.5 x 11"
// (inches), each rounded to one decimal.
std::string PaperSizeText(float widthTwips, float heightTwips, bool metric);

}  // namespace bym
