#pragma once
// The export records the four views must write, worked out in the tests straight from the rules
// of each view (positions from the drawing frame, the record, the results and the segments), so
// that a view's record can be checked line by line against values that were not taken from the
// program. Numbers are compared within a small tolerance: the record writes single-precision
// values to seven digits, and the rules leave the order of some single-precision sums open.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/drawing/exportrecord.h"
#include "core/mainwindowapi.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym::test {

// The colours the views draw in (&HBBGGRR).
inline constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kGreen = 0xFF00, kRed = 0xFF, kGrey = 0xE0E0E0;

struct ExpectedLine {
  std::string kind;
  std::vector<double> numbers;
  std::string text;  // "T" lines only
  std::string ToString() const;
};

// The drawing frame the picture set-up left, and the picture it drew on.
struct FrameValues {
  double DrawScale = 0;
  double OriginX = 0, OriginY = 0, DrawHeight = 0;
  double pictureWidth = 0, pictureHeight = 0;  // the picture's scale width and height
};

struct ModelInput {
  const ProjectRecord& record;
  const ProjectWindowState& window;
  std::map<ViewOption, bool> options;
  FrameValues frame;
  bool printit = false;
  // The resolution of the surface drawn on, which the texts are measured at: the picture's, or
  // for a print the printer's.
  int dotsPerInch = 96;
};

// The lines of view 1 to 4 up to the title block ("SF" and "WH" first).
std::vector<ExpectedLine> ExpectedView(int view, const ModelInput& in);

// The title block's own lines, recorded from the title block on a picture of the same size.
std::vector<ExpectedLine> ExpectedTitleBlock(const ModelInput& in);

// Every line of a view: the shapes, then the title block when its option is on.
std::vector<ExpectedLine> ExpectedDrawing(int view, const ModelInput& in);

// Checks `actual` against `expected` line by line: the same kinds in the same order, the same
// number of fields, numbers within tolerance and texts equal. Reports the first lines that
// differ with their neighbourhood.
::testing::AssertionResult RecordMatches(const std::vector<ExportRecordLine>& actual,
                                         const std::vector<ExpectedLine>& expected);

}  // namespace bym::test
