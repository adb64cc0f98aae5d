/*
 * Works out the print scales. BuildScales passes the fit-to-page factor, then each standard
 * factor, through ScaleFits, and each one that fits becomes a row with its N, caption and printed
 * size. Extents are in printer twips and are scaled by the preview ratio to compare with the
 * preview-sized page.
 */
#include "output/scalelist.h"

#include <cmath>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"

namespace bym {
namespace {

using plat::kFeetPerMetreRounded;
using plat::kInchesPerMetreRounded;
using plat::kTwipsPerMillimetreRounded;
// The typed scale converts with this slightly different figure, which users' printouts show.
constexpr double kInchesPerMetreTyped = 39.3700788;
using plat::kTwipsPerInch;

float Sng(double value) { return static_cast<float>(value); }

// Printer twips from the page edge to the far side of the drawing: the offset, plus the area in
// metres times twips per metre, plus the room for dimension lines.
double PrintedExtent(float offset, float area, double scaleFactor, float dimHeight) {
  return offset + area * scaleFactor + dimHeight;
}

}  // namespace

// The smaller of the two ratios, so the printable page fits the preview box in both directions.
float PreviewRatioFor(float previewWidth, float previewHeight, float printableWidth, float printableHeight) {
  float ratio = Sng(plat::Divide(previewWidth, printableWidth));
  const float byHeight = Sng(plat::Divide(previewHeight, printableHeight));
  if (byHeight < ratio) ratio = byHeight;
  return ratio;
}

bool ScaleFits(const ScaleListInput& in, double scaleFactor) {
  if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) return false;
  // The extents are multiplied by the preview ratio to compare with the preview-sized page; an
  // extent equal to the page still fits.
  const float width = Sng(PrintedExtent(in.Xoffset, in.AreaWidth, scaleFactor, in.DimHeight) * in.PreviewRatio);
  const float height = Sng(PrintedExtent(in.Yoffset, in.AreaDepth, scaleFactor, in.DimHeight) * in.PreviewRatio);
  return !(width > in.PageWidth) && !(height > in.PageHeight);
}

std::vector<int> StandardScaleNumbers(bool metric) {
  std::vector<int> numbers;
  if (metric) {
    for (int n = 10; n <= 100; ++n) numbers.push_back(n);
    for (int n = 150; n <= 1000; n += 50) numbers.push_back(n);
  } else {
    // Inches: N = 12k, so k = 1 to 10 gives 12 to 120, and k = 15 to 100 gives 180 to 1200.
    for (int k = 1; k <= 10; ++k) numbers.push_back(12 * k);
    for (int k = 15; k <= 100; k += 5) numbers.push_back(12 * k);
  }
  return numbers;
}

double StandardScaleFactor(int n) { return kTwipsPerInch / static_cast<double>(n) * kInchesPerMetreRounded; }

double CustomScaleFactor(float n) { return kTwipsPerInch / (n / kInchesPerMetreTyped); }

// Twips per inch over twips per metre gives metres of layout per printed inch; times feet per
// metre and 12, that is N.
std::string ScaleNumberText(double scaleFactor) {
  return plat::Format(kTwipsPerInch / scaleFactor * kFeetPerMetreRounded * 12, "0");
}

std::string PaperSizeText(float widthTwips, float heightTwips, bool metric) {
  const double unit = metric ? kTwipsPerMillimetreRounded : kTwipsPerInch;
  const float width = Sng(plat::RoundHalfEven(widthTwips / unit, 1));
  const float height = Sng(plat::RoundHalfEven(heightTwips / unit, 1));
  return plat::Str(width) + " x" + plat::Str(height);
}

ScaleList BuildScales(const ScaleListInput& in) {
  ScaleList list;
  const double unit = ActiveMetric ? kTwipsPerMillimetreRounded : kTwipsPerInch;
  auto offer = [&](double scaleFactor) {
    if (!ScaleFits(in, scaleFactor)) return;
    ScaleRow row;
    row.Number = ScaleNumberText(scaleFactor);
    row.Caption = GetScaleCaption(scaleFactor);
    row.ScaleFactor = scaleFactor;
    // Compared as numbers, so "100" counts as larger than "25".
    if (list.MinimumScale.empty() || plat::Val(row.Number) < plat::Val(list.MinimumScale)) {
      list.MinimumScale = row.Number;
    }
    // The first row that fits becomes the default: the fit-to-page one when it fits.
    if (list.PrintScaleFactor == 0) {
      list.PrintScaleFactor = scaleFactor;
      list.DefaultCaption = row.Caption;
    }
    row.PrintWidth = plat::Format(PrintedExtent(in.Xoffset, in.AreaWidth, scaleFactor, in.DimHeight) / unit, "0.00");
    row.PrintHeight = plat::Format(PrintedExtent(in.Yoffset, in.AreaDepth, scaleFactor, in.DimHeight) / unit, "0.00");
    list.Rows.push_back(std::move(row));
  };

  // Fit to page: the larger scale that the width or the depth allows, compared in single
  // precision.
  if (in.AreaWidth > 0 && in.AreaDepth > 0 && in.PreviewRatio > 0) {
    // The preview page over the ratio gives printer twips; less the offset and the dimension room,
    // then over the area in metres, that gives twips per metre.
    float fit = Sng((in.PageWidth / in.PreviewRatio - in.Xoffset - in.DimHeight) / in.AreaWidth);
    const float byDepth = Sng((in.PageHeight / in.PreviewRatio - in.Yoffset - in.DimHeight) / in.AreaDepth);
    if (byDepth < fit) fit = byDepth;
    offer(fit);
  }
  for (const int n : StandardScaleNumbers(ActiveMetric)) offer(StandardScaleFactor(n));
  return list;
}

}  // namespace bym
