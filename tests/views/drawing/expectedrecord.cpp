/*
 * Builds, for tests, the drawing records that a layout's plan, front, end and section views and
 * its title block are expected to produce, and compares a recorded drawing against them. Builder
 * holds the input record, frame and font metrics and appends one ExpectedLine per primitive, so
 * each view function walks the layout segments and parameters and calls Box, Line, Arc, Polygon,
 * Grid and Dimension in the order the drawing should emit them. ExpectedView picks the view,
 * ExpectedTitleBlock captures a real title block through the shared record file, and
 * ExpectedDrawing joins the two. RecordMatches then checks kinds, field counts, numbers within a
 * tolerance and label text, line by line.
 */
#include "tests/views/drawing/expectedrecord.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/drawing/dimensions.h"
#include "core/drawing/drawingstate.h"
#include "core/drawing/titleblock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/drawing/recordingsurface.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

constexpr double in = 0.0254;  // metres per inch

// Rounds through float, so derived coordinates carry single-precision rounding; limits and
// comparisons below use it.
float F(double v) { return static_cast<float>(v); }

// Shapes as the primitives record them, and the dimension lines and the grid as the picture's
// own procedures draw them.
class Builder {
public:
  // Measures the dimension font once, not bold: the height and width of "X" set tick sizes and how
  // far out each dimension level sits, and the height of "M" goes into every label record. A
  // second surface with the same font is kept for measuring label widths.
  explicit Builder(const ModelInput& input) : in_(input), rec_(input.record), fr_(input.frame), s(fr_.DrawScale) {
    plat::RecordingSurface metrics(F(fr_.pictureWidth), F(fr_.pictureHeight), input.dotsPerInch);
    metrics.Font.Name = plat::Trim(rec_.DimensionFontName);
    metrics.Font.Size = rec_.DimensionFontSize;
    metrics.Font.Bold = false;
    t_ = metrics.TextHeight("X");
    u_ = metrics.TextWidth("X");
    m_ = metrics.TextHeight("M");
    labelSurface_ = std::make_unique<plat::RecordingSurface>(F(fr_.pictureWidth), F(fr_.pictureHeight), input.dotsPerInch);
    labelSurface_->Font = metrics.Font;
  }

  // The expected records in emission order; every helper below appends here and ExpectedView
  // returns it.
  std::vector<ExpectedLine> lines;

  double P(int index) const { return rec_.Params[index]; }
  double Rs(int index) const { return rec_.Results[index]; }
  // at() throws when the option map lacks the key, so every ViewOption used here must be present
  // in the input.
  bool On(ViewOption o) const { return in_.options.at(o); }
  const std::vector<LayoutSegment>& Segments() const { return in_.window.SegmentTable; }
  int SegmentCount() const { return in_.window.SegmentCount; }
  // Indices outside RowDeleted count as not deleted, so rows with a negative index or one beyond
  // the table are always drawn.
  bool Deleted(int index) const {
    return index >= 0 && static_cast<size_t>(index) < in_.window.RowDeleted.size() && in_.window.RowDeleted[index];
  }
  // Colours stored as doubles become integers by rounding to nearest, e.g. 255.4 gives 255.
  long Colour(double v) const { return std::lround(v); }

  // Every view starts with the scale record and then the picture size record, before any shape.
  void Head() {
    lines.push_back({"SF", {fr_.DrawScale}, ""});
    lines.push_back({"WH", {fr_.pictureWidth, fr_.pictureHeight}, ""});
  }
  // The fill colour travels as the last number of the record.
  void Box(double x1, double y1, double x2, double y2, long fill) { lines.push_back({"R", {x1, y1, x2, y2, double(fill)}, ""}); }
  // A box drawn transparent: its line ends in the flag 1.
  void Outline(double x1, double y1, double x2, double y2, long fill) {
    lines.push_back({"R", {x1, y1, x2, y2, double(fill), 1}, ""});
  }
  // Lines carry no colour, only their two end points.
  void Line(double x1, double y1, double x2, double y2) { lines.push_back({"L", {x1, y1, x2, y2}, ""}); }
  // The last number is the quadrant code passed by the caller.
  void Arc(double cx, double cy, double r1, double r2, int q) { lines.push_back({"A", {cx, cy, r1, r2, double(q)}, ""}); }
  // The fill is appended after the flat list of x, y corner pairs.
  void Polygon(std::vector<double> corners, long fill) {
    corners.push_back(double(fill));
    lines.push_back({"P", corners, ""});
  }

  // A dimension line: the line (broken for its label when the span is longer than the label),
  // the label, a tick at each end and an extension line from the measured edge to each end.
  void Dimension(double from, double to, double base, double length, bool vertical, int level) {
    // Label is padded with a space on each side, so its measured width L includes that padding.
    const std::string label = " " + FormatDimension(length, false, false) + " ";
    const double L = labelSurface_->TextWidth(label);
    // Each level moves the line one "X" height further out; with t = 10 and level 2 the line sits
    // 20 units beyond base.
    const double t = t_, u = u_, off = t * level;
    if (!vertical) {
      const double y0 = base + off;
      // When the span is no longer than the label, the line is drawn whole and no label record is
      // emitted.
      if (to - from <= L) {
        Line(from, y0, to, y0);
      } else {
        const double m = from + (to - from) / 2;
        Line(from, y0, m - L / 2, y0);
        Line(m + L / 2, y0, to, y0);
        // The label starts at the midpoint minus half its width, half a text height above the
        // line, at angle 0.
        lines.push_back({"T", {m - L / 2, y0 - t / 2, 0, m_}, label});
      }
      // Ticks are short diagonals of a third of the text height each way, crossing the line at
      // both ends.
      for (double e : {from, to}) Line(e - t / 3, y0 + t / 3, e + t / 3, y0 - t / 3);
      // Extension lines begin half a text height past the measured edge and reach the dimension
      // line.
      for (double e : {from, to}) Line(e, base + t / 2, e, base + t / 2 + off);
    } else {
      const double x0 = base + off;
      // Vertical dimensions run upward on screen, so `from` is the larger y and the span is from -
      // to.
      if (from - to <= L) {
        Line(x0, from, x0, to);
      } else {
        const double m = from - (from - to) / 2;
        Line(x0, from, x0, m + L / 2);
        Line(x0, m - L / 2, x0, to);
        // The rotated label is anchored at the lower end of the gap, m + L/2, at 90 degrees.
        lines.push_back({"T", {x0 - t / 2, m + L / 2, 90, m_}, label});
      }
      // Vertical ticks use the "X" width, not height, for their vertical reach.
      for (double e : {from, to}) Line(x0 - t / 3, e - u / 3, x0 + t / 3, e + u / 3);
      for (double e : {from, to}) Line(base + t / 3, e, x0 + t / 3, e);
    }
  }

  // Horizontal lines every stepY, then vertical ones every stepX, none on the edges; the
  // position accumulates its steps in single precision.
  void Grid(double width, double height, double stepX, double stepY) {
    const float ox = F(fr_.OriginX), oy = F(fr_.OriginY);
    // Starts one step in and stops while strictly below the far edge, so no line lands on either
    // edge; the float accumulation makes line positions drift the way single-precision stepping
    // does.
    for (float p = F(oy + stepY * s); F(oy + height) > p; p = F(p + stepY * s)) Line(ox, p, ox + width, p);
    for (float p = F(ox + stepX * s); F(ox + width) > p; p = F(p + stepX * s)) Line(p, oy, p, oy + height);
  }

  double OX() const { return fr_.OriginX; }
  double OY() const { return fr_.OriginY; }
  double DH() const { return fr_.DrawHeight; }
  // Level numbers outside 1..20 fall back to the parameter at index 0.
  double LLH(int k) const { return P(LevelLoadHeight(k >= 1 && k <= 20 ? k : 0)); }

  const ModelInput& in_;
  const ProjectRecord& rec_;
  const FrameValues& fr_;
  const double s;

private:
  // t_ and u_ are the "X" height and width, m_ the "M" height, all in picture units from the
  // constructor.
  double t_ = 0, u_ = 0, m_ = 0;
  std::unique_ptr<plat::RecordingSurface> labelSurface_;
};

// ---- plan view -------------------------------------------------------------------------------

void Plan(Builder& b) {
  const double s = b.s, ox = b.OX(), oy = b.OY();
  // Area sizes pass through float first, so edge comparisons below use the single-precision
  // values.
  const double W = F(b.P(AreaWidth)), D = F(b.P(AreaDepth));
  const double Wp = W * s, Dp = D * s, right = ox + Wp, bottom = oy + Dp;
  // The rotation flag, rounded, selects which set of cross-aisle parameters applies.
  const int r = int(std::lround(b.P(AreaRotated)));
  const double FCA = b.P(FirstCrossAisle(r)), LCA = b.P(LastCrossAisle(r)), CAW = b.P(CrossAisleWidth(r));
  const double FW = b.P(FrameWidth);
  const double BL[4] = {0, b.P(BeamLength(1)), b.P(BeamLength(2)), b.P(BeamLength(3))};
  const double BC[4] = {b.Rs(BayCounts(0)), b.Rs(BayCounts(1)), b.Rs(BayCounts(2)), b.Rs(BayCounts(3))};
  const int N = int(std::lround(b.Rs(RunsPerRow)));
  double SW[4];
  // Width of one run's standard section: each bay adds a beam and an upright, plus one closing
  // upright; e.g. 3 bays of 2.7 with 0.1 uprights gives 3 × 2.8 + 0.1 = 8.5.
  SW[0] = BC[0] * (BL[1] + FW) + FW;
  // Extra sections after the last run use the same rule with their own beam length; with no bays
  // the width is one upright.
  for (int t = 1; t <= 3; ++t) SW[t] = BL[t] * BC[t] + (BC[t] + 1) * FW;
  const double overhang = std::max(0.0, b.P(FrontOverhang));
  const auto& seg = b.Segments();

  b.Head();
  b.Outline(ox, oy, ox + Wp, oy + Dp, kWhite);
  if (b.On(ViewOption::Grid)) b.Grid(Wp, Dp, b.P(GridSizeX), b.P(GridSizeY));
  // Unused depth is shaded red along the bottom, unused width along the right, each only when
  // positive and the option is on.
  if (b.Rs(UnusedDepth) > 0 && b.On(ViewOption::UnusedSpace)) b.Box(ox, bottom - b.Rs(UnusedDepth) * s, right, bottom, kRed);
  if (b.Rs(UnusedWidth) > 0 && b.On(ViewOption::UnusedSpace)) b.Box(right - b.Rs(UnusedWidth) * s, oy, right, bottom, kRed);
  // Segments of kind 'F' or '1' with positive length are shaded grey between the cross aisles on
  // screen only, not when printing.
  if (!b.in_.printit) {
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      if ((seg[j].Kind == 'F' || seg[j].Kind == '1') && seg[j].End > seg[j].Start) {
        b.Box(ox + FCA * s, oy + seg[j].Start * s, right - LCA * s, oy + seg[j].End * s, kGrey);
      }
    }
  }
  // Draws one rack section for a row at x metres from the area's left edge; type 0 is the standard
  // section using beam length 1, types 1–3 are the extra sections.
  auto section = [&](const LayoutSegment& row, int t, double x) {
    if (!b.On(ViewOption::RackSections)) return;
    const int k = t == 0 ? 1 : t;
    const double yS = oy + row.Start * s, yE = oy + row.End * s;
    // The inner outline is inset by one beam depth at each side of the row.
    const double yS2 = yS + b.P(BeamDepth) * s, yE2 = yE - b.P(BeamDepth) * s;
    double xa = ox + x * s;
    const double xb = xa + SW[t] * s;
    b.Outline(xa, yS, xb, yE, kWhite);
    b.Outline(xa, yS2, xb, yE2, kWhite);
    // Each bay draws its left upright and optional pallets, then advances past the upright and the
    // beam; the closing upright is added after the loop.
    for (int bay = 1; bay <= BC[t]; ++bay) {
      const double xf = xa + FW * s;
      b.Box(xa, yS, xf, yE, kWhite);
      if (b.On(ViewOption::PalletOutlines)) {
        // RowFlag puts the pallets at the row's start, pushed out by the overhang, otherwise flush
        // with the row's end plus overhang.
        const double yL = row.RowFlag ? oy + (row.Start - overhang) * s : oy + (row.End + overhang - b.P(LoadDepth)) * s;
        double xl = xf + b.Rs(LoadClearance(k)) * s;
        // Loads are spaced with the clearance before each one, starting after the upright.
        for (int j = 1; j <= b.Rs(LoadsPerBeam(k)); ++j) {
          b.Outline(xl, yL, xl + b.P(LoadWidth) * s, yL + b.P(LoadDepth) * s, kWhite);
          xl = xl + b.P(LoadWidth) * s + b.Rs(LoadClearance(k)) * s;
        }
      }
      xa = xf + BL[k] * s;
    }
    b.Box(xa, yS, xa + FW * s, yE, kWhite);
    // With guidance type 1, a black strip 6 inches deep is drawn on the row's end side for row
    // kinds 1 and 3 and on its start side for kinds 2 and 6.
    if (b.rec_.GuidanceType == 1) {
      const double x1 = ox + x * s, x2 = x1 + SW[t] * s;
      if (row.RowKind == 1 || row.RowKind == 3) b.Box(x1, yE, x2, yE + 6 * in * s, kBlack);
      if (row.RowKind == 2 || row.RowKind == 6) b.Box(x1, yS - 6 * in * s, x2, yS, kBlack);
    }
  };
  for (int j = 1; j <= b.SegmentCount(); ++j) {
    if (seg[j].Kind != 'R' || b.Deleted(seg[j].Index)) continue;
    double x = 0;
    // Runs are placed one section width plus one cross aisle apart, after the first cross aisle.
    for (int run = 0; run <= N - 1; ++run) {
      x = run * SW[0] + FCA + run * CAW;
      section(seg[j], 0, x);
    }
    // After the loop x is the last run's start, so adding SW[0] gives where its racking ends.
    x = x + SW[0];
    for (int t = 1; t <= 3; ++t) {
      if (BC[t] > 0) {
        // Each extra section starts one upright back, so its first upright lies on the previous
        // section's last one.
        x = x - FW;
        section(seg[j], t, x);
        x = x + SW[t];
      }
    }
  }
  // Columns are only drawn when both spacings are positive, which also keeps the stepping loops
  // finite.
  if (b.On(ViewOption::BuildingColumns) && b.P(ColumnSpacingX) > 0 && b.P(ColumnSpacingY) > 0) {
    for (double cy = b.P(FirstColumnY) - b.P(ColumnSizeY) / 2; cy < D; cy += b.P(ColumnSpacingY)) {
      // Column depth is clipped to the area depth, and its width to the right edge below.
      const double cy2 = std::min(cy + b.P(ColumnSizeY), D);
      long colour = b.Colour(b.P(ColumnColour));
      for (int j = 1; j <= b.SegmentCount(); ++j) {
        // A column lying wholly inside an 'F' or '1' segment is green instead of the column
        // colour; the segment bounds are compared with float-rounded column edges.
        if ((seg[j].Kind == 'F' || seg[j].Kind == '1') && seg[j].Start <= F(cy) && F(cy2) <= seg[j].End) {
          colour = kGreen;
          break;
        }
      }
      for (double cx = b.P(FirstColumnX) - b.P(ColumnSizeX) / 2; cx < W; cx += b.P(ColumnSpacingX)) {
        b.Box(ox + cx * s, oy + cy * s, std::min(ox + (cx + b.P(ColumnSizeX)) * s, right), oy + cy2 * s, colour);
      }
    }
  }

  // Guidance and dimensions.
  auto runStart = [&](int run) { return FCA + (run - 1) * (SW[0] + CAW); };
  auto rackingEnd = [&](int run) {
    double end = runStart(run) + SW[0];
    // Only the last run also carries the extra sections, each adding its bays' beams and uprights.
    if (run == N) {
      for (int t = 1; t <= 3; ++t) end += BC[t] > 0 ? BC[t] * (BL[t] + FW) : 0;
    }
    return end;
  };
  if (b.rec_.GuidanceType == 1) {
    // a, bb and c are 42, 36 and 6 inches converted to metres and scaled to picture units.
    const double a = 42 * in * s, bb = 36 * in * s, c = 6 * in * s;
    for (int run = 1; run <= N; ++run) {
      const double x0 = ox + runStart(run) * s, xE = ox + rackingEnd(run) * s;
      // Guidance is drawn on a side only when the outer edge a away from the racking stays inside
      // the area.
      const bool leftRoom = x0 - a >= ox, rightRoom = xE + a <= right;
      auto straight = [&](double y1, double y2) {
        if (leftRoom) b.Box(x0 - a, y1, x0 - bb, y2, kBlack);
        if (rightRoom) b.Box(xE + bb, y1, xE + a, y2, kBlack);
      };
      for (int j = 1; j <= b.SegmentCount(); ++j) {
        const double yS = oy + seg[j].Start * s, yN = oy + seg[j].End * s;
        const char k = seg[j].Kind;
        // Segments of kind '1', 'F' or 'D' get straight guidance along their whole length on both
        // sides.
        if (k == '1' || k == 'F' || k == 'D') straight(yS, yN);
        if (k != 'R' || b.Deleted(seg[j].Index)) continue;
        const int code = seg[j].RowKind;
        // Row kinds 1/3 and 2/6 turn at opposite ends: straight guidance runs up to the arc centre
        // and an arc closes that end, each side with its own quadrant code.
        if (code == 1 || code == 3) {
          const double yA = yN + c - a;
          if (yS < yA) straight(yS, yA);
          if (leftRoom) b.Arc(x0, yA, bb, a, 3);
          if (rightRoom) b.Arc(xE, yA, bb, a, 2);
        } else if (code == 2 || code == 6) {
          const double yA = yS - c + a;
          if (yN > yA) straight(yA, yN);
          if (leftRoom) b.Arc(x0, yA, bb, a, 4);
          if (rightRoom) b.Arc(xE, yA, bb, a, 1);
        } else if (code == 4 || code == 5) {
          straight(yS, yN);
        }
      }
    }
  } else if (b.rec_.GuidanceType == 2) {
    // Guidance type 2 is a single path with its two verticals 36 inches inside each side.
    const double xL = ox + 36 * in * s, xR = right - 36 * in * s;
    double previous = -1, first = -1;
    bool toggle = true;
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      // Only non-empty 'A' segments take part; each contributes a horizontal line through its
      // middle.
      if (seg[j].Kind != 'A' || seg[j].End == seg[j].Start) continue;
      const double yM = oy + (seg[j].Start + (seg[j].End - seg[j].Start) / 2.0) * s;
      // Consecutive midlines are joined by a vertical that alternates between the left and right
      // x, giving a zigzag path.
      if (previous > 0) b.Line(toggle ? xL : xR, previous, toggle ? xL : xR, yM);
      b.Line(xL, yM, xR, yM);
      toggle = !toggle;
      if (previous == -1) first = yM;
      previous = yM;
    }
    if (first != -1) {
      double end = previous;
      // After an odd number of midlines the path ends on the right, so it is led down to 24 inches
      // above the area's far edge and back across to the left.
      if (!toggle) {
        const double yF = oy + (b.P(AreaDepth) - 24 * in) * s;
        b.Line(xR, previous, xR, yF);
        b.Line(xL, yF, xR, yF);
        end = yF;
      }
      // A return line at 24 inches from the left edge closes the path from its end back to the
      // first midline.
      b.Line(ox + 24 * in * s, end, ox + 24 * in * s, first);
    }
  }
  if (b.On(ViewOption::Dimensions)) {
    // The full width sits on level 2, outside the level 1 chain of first aisle, runs, cross
    // aisles, extra sections and remainder.
    b.Dimension(ox, right, bottom, b.P(AreaWidth), false, 2);
    if (FCA > 0) b.Dimension(ox, ox + FCA * s, bottom, FCA, false, 1);
    for (int run = 1; run <= N; ++run) {
      const double x = ox + runStart(run) * s;
      b.Dimension(x, x + SW[0] * s, bottom, SW[0], false, 1);
      if (run < N) b.Dimension(x + SW[0] * s, x + SW[0] * s + CAW * s, bottom, CAW, false, 1);
    }
    double extra = 0;
    for (int t = 1; t <= 3; ++t) extra += BC[t] > 0 ? BC[t] * (BL[t] + FW) : 0;
    if (BC[1] > 0 || BC[2] > 0 || BC[3] > 0) {
      b.Dimension(ox + (runStart(N) + SW[0]) * s, ox + rackingEnd(N) * s, bottom, extra, false, 1);
    }
    // The closing piece is the last cross aisle plus unused width, dimensioned only when positive.
    const double last = LCA + b.Rs(UnusedWidth);
    if (last > 0) b.Dimension(ox + rackingEnd(N) * s, ox + rackingEnd(N) * s + last * s, bottom, last, false, 1);

    b.Dimension(bottom, oy, right, b.P(AreaDepth), true, 2);
    // Walks segments from the last upward: non-'A' segments accumulate into one block, starting
    // with the unused depth, and each 'A' segment first closes the pending block, then gets its
    // own dimension.
    double block = b.Rs(UnusedDepth), low = bottom;
    for (int j = b.SegmentCount(); j >= 1; --j) {
      if (seg[j].Kind == 'A') {
        if (block > 0) b.Dimension(low, low - block * s, right, block, true, 1);
        b.Dimension(oy + seg[j].End * s, oy + seg[j].Start * s, right, double(seg[j].End) - seg[j].Start, true, 1);
        block = 0;
        low = oy + seg[j].Start * s;
      } else {
        block += double(seg[j].End) - seg[j].Start;
      }
    }
    // Any block left above the first 'A' segment is dimensioned last.
    if (block > 0) b.Dimension(low, low - block * s, right, block, true, 1);
  }
}

// ---- front view ------------------------------------------------------------------------------

// Along the width the front view draws the bays the layout engine counted: BayCounts(0) in every
// run and BayCounts(t) extra bays of beam length t after the last run, as far as whole bays fit
// before the area's right end. The dimension chain follows what is drawn and, when something was
// left out or reaches into the last cross aisle, closes with the width left to the area's end.
void Front(Builder& b) {
  const double s = b.s, ox = b.OX(), oy = b.OY();
  const double A = F(b.P(AreaWidth)), width = A * s, floor = oy + b.DH();
  // Allows a tolerance of 0.1 mm plus one part per million of the width, so sections that end
  // exactly at the edge still count as fitting despite rounding.
  const double limit = A + 1e-4 + 1e-6 * A;
  auto X = [&](double m) { return ox + m * s; };
  auto Y = [&](double z) { return oy + b.DH() - z * s; };
  const int r = int(std::lround(b.P(AreaRotated)));
  const double FCA = b.P(FirstCrossAisle(r)), LCA = b.P(LastCrossAisle(r)), CAW = b.P(CrossAisleWidth(r));
  const double CAC = b.P(CrossAisleCount(r));
  const double FW = b.P(FrameWidth), LW = b.P(LoadWidth);
  const double BL[4] = {0, b.P(BeamLength(1)), b.P(BeamLength(2)), b.P(BeamLength(3))};
  // With at least one cross aisle of positive width there is one more run than aisles; otherwise a
  // single run.
  const int runCount = CAC >= 1 && CAW > 0 ? int(std::lround(CAC + 1)) : 1;
  int bays[4];
  double SL[4], gap[4] = {}, perBeam[4] = {};
  for (int t = 0; t <= 3; ++t) bays[t] = std::max(0, int(std::lround(b.Rs(BayCounts(t)))));
  SL[0] = F(bays[0] * BL[1] + (bays[0] + 1) * FW);
  for (int t = 1; t <= 3; ++t) {
    SL[t] = F(bays[t] * BL[t] + (bays[t] + 1) * FW);
    perBeam[t] = std::trunc(BL[t] / LW);
    // Loads per beam are whole load widths that fit, and the leftover beam length is shared
    // equally among the gaps on both sides of every load.
    gap[t] = (BL[t] - perBeam[t] * LW) / (perBeam[t] + 1);
  }
  // The bays of a section starting at `start` that fit; -1 when not even its first upright does.
  auto fitting = [&](double start, int bt, int count) {
    const double pitch = BL[bt] + FW;
    // E.g. start 0, pitch 2.8, upright 0.1, 3 bays needs 8.5; with limit 10 all 3 fit, with limit
    // 6 floor((6 − 0.1)/2.8) = 2 fit.
    if (start + count * pitch + FW <= limit) return count;
    if (start + FW > limit) return -1;
    return int(std::clamp(std::floor((limit - start - FW) / pitch), 0.0, double(count)));
  };
  // A full section reuses the float-rounded SL; a cut one is recomputed with the same formula and
  // rounding, type 0 using beam length 1.
  auto length = [&](int type, int n) { return n == bays[type] ? SL[type] : double(F(n * BL[type == 0 ? 1 : type] + (n + 1) * FW)); };
  std::vector<int> runBays;
  bool cut = false;
  // Once a run is cut short no later runs are placed, and cut also stops the extra sections below.
  for (int i = 0; i < runCount && !cut; ++i) {
    runBays.push_back(fitting(i * SL[0] + FCA + i * CAW, 1, bays[0]));
    cut = runBays.back() < bays[0];
  }
  int extraBays[4] = {-1, -1, -1, -1};
  {
    // Extra sections start after the last run's racking, each stepped back one upright like in the
    // plan view.
    double start = runCount * SL[0] + FCA + (runCount - 1) * CAW;
    for (int t = 1; t <= 3; ++t) {
      if (bays[t] <= 0 || cut) continue;
      start -= FW;
      extraBays[t] = fitting(start, t, bays[t]);
      cut = extraBays[t] < bays[t];
      start += SL[t];
    }
  }
  const int levels = int(std::lround(b.Rs(LoadsHigh)));
  const long rack = b.Colour(b.P(RackColour)), load = b.Colour(b.P(LoadColour)), pallet = b.Colour(b.P(PalletColour));
  const long column = b.Colour(b.P(ColumnColour));

  b.Head();
  if (b.On(ViewOption::Grid)) b.Grid(width, b.DH(), b.P(GridSizeX), b.P(GridSizeZ));
  b.Outline(ox, oy, ox + width, floor, kWhite);
  if (b.On(ViewOption::BuildingColumns) && b.P(ColumnSpacingX) > 0) {
    // Columns step in picture units from the first column's left edge and are drawn full height
    // wherever they start inside the width.
    for (double x = X(b.P(FirstColumnX) - b.P(ColumnSizeX) / 2); x < ox + width; x += b.P(ColumnSpacingX) * s) {
      b.Box(x, floor, x + b.P(ColumnSizeX) * s, oy, column);
    }
  }
  // A section with drawn < 0 is skipped entirely; with 0 it draws only its first upright.
  auto section = [&](int type, double start, int drawn) {
    if (!b.On(ViewOption::RackSections) || drawn < 0) return;
    const int bt = type == 0 ? 1 : type;
    const double beam = BL[bt] * s, post = FW * s;
    double x = X(start), xb = x + post;
    for (int bay = 1; bay <= drawn; ++bay) {
      b.Box(x, floor, xb, Y(b.P(FrameHeight)), rack);
      double y = Y(b.P(FirstBeamHeight));
      for (int n = 1; n <= levels; ++n) {
        const double h = b.LLH(n);
        // With no first beam height the bottom level has no beam, since its loads stand on the
        // floor.
        if (b.P(FirstBeamHeight) > 0 || n > 1) b.Box(xb, y, xb + beam, y + b.P(BeamHeight) * s, rack);
        if (b.On(ViewOption::PalletOutlines)) {
          // Loads sit at the computed gaps along the beam; each gets a load box of its level
          // height and a pallet box below its bottom edge.
          for (int j = 1; j <= perBeam[bt]; ++j) {
            const double left = xb + (j * gap[bt] + (j - 1) * LW) * s, rgt = left + LW * s;
            b.Box(left, y, rgt, y - h * s, load);
            b.Box(left, y - b.P(PalletHeight) * s, rgt, y, pallet);
          }
        }
        // Moves up past this level's load height, lift-off and the next beam.
        y = y - h * s - b.P(LiftOff) * s - b.P(BeamHeight) * s;
      }
      x = xb + beam;
      xb = x + post;
    }
    b.Box(x, floor, xb, Y(b.P(FrameHeight)), rack);
  };
  // Stops at the first run that could not even place its first upright.
  for (size_t i = 0; i < runBays.size() && runBays[i] >= 0; ++i) section(0, i * SL[0] + FCA + i * CAW, runBays[i]);
  double start = runCount * SL[0] + FCA + (runCount - 1) * CAW;
  for (int t = 1; t <= 3; ++t) {
    if (bays[t] > 0) {
      start -= FW;
      section(t, start, extraBays[t]);
      start += SL[t];
    }
  }
  if (b.Rs(UnusedWidth) > 0 && b.On(ViewOption::UnusedSpace)) {
    b.Box(ox + width - b.Rs(UnusedWidth) * s, oy, ox + width, floor, kRed);
  }
  const int runs = int(std::lround(b.Rs(RunsPerRow)));
  // Gives -1 for runs beyond those placed, which ends the dimension and guidance loops.
  auto drawnIn = [&](int run) { return run >= 1 && size_t(run) <= runBays.size() ? runBays[run - 1] : -1; };
  double extra = 0;
  for (int t = 1; t <= 3; ++t) extra += extraBays[t] > 0 ? extraBays[t] * (BL[t] + FW) : 0;
  if (b.On(ViewOption::Dimensions)) {
    b.Dimension(ox, ox + width, floor, b.P(AreaWidth), false, 2);
    // A first cross aisle beyond the area leaves only the closing remainder to be dimensioned.
    bool stopped = FCA > limit;
    if (FCA > 0 && !stopped) b.Dimension(ox, X(FCA), floor, FCA, false, 1);
    double x = X(FCA), m = FCA;
    for (int run = 1; run <= runs && !stopped; ++run) {
      const int drawn = drawnIn(run);
      if (drawn < 0) break;
      b.Dimension(x, x + length(0, drawn) * s, floor, length(0, drawn), false, 1);
      x += length(0, drawn) * s;
      m += length(0, drawn);
      // A cut run ends the chain; the remainder to the area's end is added below.
      if (drawn < bays[0]) break;
      if (run < runs) {
        // A cross aisle that would pass the limit also ends the chain.
        if (m + CAW > limit) {
          stopped = true;
          break;
        }
        b.Dimension(x, x + CAW * s, floor, CAW, false, 1);
        x += CAW * s;
        m += CAW;
      }
    }
    if (!stopped) {
      if (extra > 0) {
        double end = x;
        for (int t = 1; t <= 3; ++t) {
          // Each drawn extra section adds its length minus the shared upright, matching where it
          // was drawn.
          if (extraBays[t] > 0) end += (length(t, extraBays[t]) - FW) * s;
        }
        b.Dimension(x, end, floor, extra, false, 1);
        x = end;
      }
      m += extra;
    }
    double last = LCA + b.Rs(UnusedWidth);
    // When anything was cut or stopped, or the normal closing piece would overflow, the chain
    // closes with the width left to the area's end instead, e.g. A = 20 and m = 17.5 give 2.5.
    if (cut || stopped || m + last > limit) {
      last = std::max(0.0, A - m);
      if (last > 0) b.Dimension(x, ox + width, floor, last, false, 1);
    } else if (last > 0) {
      b.Dimension(x, x + last * s, floor, last, false, 1);
    }
    b.Dimension(floor, oy, ox + width, b.P(AreaHeight), true, 2);
  }
  if (b.rec_.GuidanceType == 1) {
    // Guidance is a 5-inch-high black strip per drawn run, extended 42 inches beyond each end and
    // clipped to the area.
    const double overrun = 42 * in * s, top = Y(5 * in);
    double x = X(FCA), runEnd = x;
    for (int run = 1; run <= runs; ++run) {
      const int drawn = drawnIn(run);
      if (drawn < 0) break;
      runEnd = x + length(0, drawn) * s;
      b.Box(std::max(x - overrun, ox), top, std::min(runEnd + overrun, ox + width), floor, kBlack);
      x = runEnd + CAW * s;
      if (drawn < bays[0]) break;
    }
    // The extra sections' strip continues from the last drawn run's end.
    if (extra > 0) b.Box(runEnd, top, std::min(runEnd + extra * s + overrun, ox + width), floor, kBlack);
  }
}

// ---- end view --------------------------------------------------------------------------------

void End(Builder& b) {
  const double s = b.s, ox = b.OX(), oy = b.OY();
  const double D = F(b.P(AreaDepth)), W = D * s, floor = oy + b.DH();
  auto X = [&](double d) { return ox + d * s; };
  auto Y = [&](double h) { return oy + b.DH() - h * s; };
  const double overhang = std::max(0.0, b.P(FrontOverhang));
  const int levels = int(std::lround(b.Rs(LoadsHigh)));
  const long rack = b.Colour(b.P(RackColour)), load = b.Colour(b.P(LoadColour)), pallet = b.Colour(b.P(PalletColour));
  const auto& seg = b.Segments();

  b.Head();
  // The grid steps are float-rounded before use here, unlike in the plan view.
  if (b.On(ViewOption::Grid)) b.Grid(W, b.DH(), F(b.P(GridSizeY)), F(b.P(GridSizeZ)));
  b.Outline(ox, oy, ox + W, floor, kWhite);
  // As in the plan, 'F' and '1' segments are shaded grey only on screen, here across the full
  // height.
  if (!b.in_.printit) {
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      if ((seg[j].Kind == 'F' || seg[j].Kind == '1') && seg[j].End > seg[j].Start) {
        b.Box(X(seg[j].Start), oy, X(seg[j].End), floor, kGrey);
      }
    }
  }
  if (b.Rs(UnusedDepth) > 0 && b.On(ViewOption::UnusedSpace)) b.Box(ox + W - b.Rs(UnusedDepth) * s, oy, ox + W, floor, kRed);
  if (b.On(ViewOption::BuildingColumns) && b.P(ColumnSpacingY) > 0) {
    for (double cs = b.P(FirstColumnY) - b.P(ColumnSizeY) / 2; cs < D; cs += b.P(ColumnSpacingY)) {
      const double ce = cs + b.P(ColumnSizeY);
      long colour = b.Colour(b.P(ColumnColour));
      for (int j = 1; j <= b.SegmentCount(); ++j) {
        // Here only 'F' segments turn a column green, and the last match wins since the loop does
        // not break.
        if (seg[j].Kind == 'F' && seg[j].Start <= F(cs) && F(ce) <= seg[j].End) colour = kGreen;
      }
      b.Box(X(cs), oy, std::min(X(ce), ox + W), floor, colour);
    }
  }
  if (b.On(ViewOption::RackSections)) {
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      const LayoutSegment& row = seg[j];
      if (row.Kind != 'R' || b.Deleted(row.Index)) continue;
      // The starting brace direction depends on the row kind, so diagonals of different rows can
      // mirror each other.
      bool flag = !(row.RowKind == 1 || row.RowKind == 3 || row.RowKind == 5);
      if (b.On(ViewOption::PalletOutlines)) {
        // Pallets use the same RowFlag placement as the plan view, along the depth axis.
        const double d0 = row.RowFlag ? row.Start - overhang : row.End + overhang - b.P(LoadDepth);
        const double x1 = X(d0), x2 = x1 + b.P(LoadDepth) * s;
        double base = floor - b.P(FirstBeamHeight) * s;
        for (int k = 1; k <= levels; ++k) {
          b.Box(x1, base, x2, base - b.LLH(k) * s, load);
          b.Box(x1, base - b.P(PalletHeight) * s, x2, base, pallet);
          // The beam height is skipped above the top level, so the stack ends on the last load.
          base -= b.LLH(k) * s + b.P(LiftOff) * s;
          if (k < levels) base -= b.P(BeamHeight) * s;
        }
      }
      // p is one upright's width and q the clear space between the two uprights of the frame
      // depth.
      const double p = b.P(FrameWidth) * s, q = b.P(FrameDepth) * s - 2 * p, yT = floor - b.P(FrameHeight) * s;
      b.Box(X(row.Start), floor, X(row.Start) + p, yT, rack);
      b.Box(X(row.Start) + p + q, floor, X(row.Start) + 2 * p + q, yT, rack);
      const double a = X(row.Start) + p, bb = X(row.End) - p;
      double hb = 0.1016;
      b.Box(a, Y(hb), bb, Y(hb) - 0.0508 * s, rack);
      double previous = Y(hb) - 0.0508 * s;
      // Horizontal braces repeat at a fixed pitch while they stay within the frame height,
      // compared in float; each adds a diagonal to the previous brace, alternating direction.
      while (F(b.P(FrameHeight)) >= F(hb + 1.2192)) {
        hb = F(hb + 1.2192);
        b.Box(a, Y(hb) - 0.0508 * s, bb, Y(hb), rack);
        flag = !flag;
        if (flag) b.Line(a, Y(hb), bb, previous);
        else b.Line(bb, Y(hb), a, previous);
        previous = Y(hb) - 0.0508 * s;
      }
      // The top brace is a fixed-thickness strip plus 2 picture units at the frame top.
      b.Box(a, yT, bb, yT + 0.0254 * s + 2, rack);
      // A last diagonal to the top is drawn only when the gap above the highest brace exceeds half
      // the level-0 load height.
      if (b.LLH(0) / 2 < b.P(FrameHeight) - hb) {
        flag = !flag;
        if (flag) b.Line(a, yT + 0.0254 * s + 2, bb, previous);
        else b.Line(bb, yT + 0.0254 * s + 2, a, previous);
      }
    }
  }
  if (b.rec_.GuidanceType == 1) {
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      const char k = seg[j].Kind;
      if (k == '1' || k == 'F' || k == 'D') b.Box(X(seg[j].Start), Y(0.127), X(seg[j].End), floor, kBlack);
      if (k == 'R' && !b.Deleted(seg[j].Index)) {
        double x1 = X(seg[j].Start), x2 = X(seg[j].End);
        // Row kinds 1/3 extend the guidance strip past the row's end and 2/6 before its start.
        if (seg[j].RowKind == 1 || seg[j].RowKind == 3) x2 += 0.1524 * s;
        if (seg[j].RowKind == 2 || seg[j].RowKind == 6) x1 -= 0.1524 * s;
        b.Box(x1, Y(0.127), x2, floor, kBlack);
      }
    }
  }
  if (b.On(ViewOption::Dimensions)) {
    b.Dimension(ox, ox + W, floor, b.P(AreaDepth), false, 2);
    double x = ox, run = 0;
    // Walks segments front to back, grouping non-'A' segments into runs and dimensioning each 'A'
    // segment on its own, like the plan's vertical chain in reverse.
    for (int j = 1; j <= b.SegmentCount(); ++j) {
      if (seg[j].Kind == 'A') {
        if (run > 0) b.Dimension(x, x + run * s, floor, run, false, 1);
        b.Dimension(X(seg[j].Start), X(seg[j].End), floor, double(seg[j].End) - seg[j].Start, false, 1);
        x = X(seg[j].End);
        run = 0;
      } else {
        run += double(seg[j].End) - seg[j].Start;
      }
    }
    if (run > 0) {
      b.Dimension(x, x + run * s, floor, run, false, 1);
      x += run * s;
    }
    if (b.Rs(UnusedDepth) > 0) b.Dimension(x, x + b.Rs(UnusedDepth) * s, floor, b.Rs(UnusedDepth), false, 1);
    b.Dimension(floor, oy, ox + W, b.P(AreaHeight), true, 2);
    // Stack height is first beam height plus every load height, with lift-off and beam between
    // levels only; e.g. 0 + 1.2 + 0.2 + 1.2 = 2.6 for two levels.
    double stack = b.P(FirstBeamHeight);
    for (int k = 1; k <= levels; ++k) stack += b.LLH(k) + (k < levels ? b.P(LiftOff) + b.P(BeamHeight) : 0);
    b.Dimension(floor, floor - stack * s, ox + W, stack, true, 1);
  }
}

// ---- section view ----------------------------------------------------------------------------

void Section(Builder& b, double th) {
  const double s = b.s, oy = b.OY();
  const double BL = b.P(BeamLength(1)), FW = b.P(FrameWidth), FH = b.P(FrameHeight), FBH = b.P(FirstBeamHeight);
  const double BH = b.P(BeamHeight), LO = b.P(LiftOff), LW = b.P(LoadWidth), LC = b.Rs(LoadClearance(1));
  const double yF = oy + b.DH();
  const bool three = b.On(ViewOption::ThreeDMode);
  const double dx = b.P(LoadDepth) * s * 0.3, dy = b.P(LoadDepth) * s * 0.1, ph = b.P(PalletHeight) * s;
  const long rack = b.Colour(b.P(RackColour)), load = b.Colour(b.P(LoadColour)), pallet = b.Colour(b.P(PalletColour));
  const double levels = b.Rs(LoadsHigh), loads = b.Rs(LoadsPerBeam(1));

  b.Head();
  if (b.On(ViewOption::Grid)) b.Grid(2 * BL * s, b.DH(), F(b.P(GridSizeY)), F(b.P(GridSizeZ)));
  // With a title block the section sits a thirtieth of the picture in from the left; otherwise it
  // is centred after reserving th per level for the vertical dimensions.
  const double x1 = b.On(ViewOption::TitleBlock) ? b.fr_.pictureWidth / 30 : (b.fr_.pictureWidth - BL * s - th * levels) / 2;
  const double x2 = x1 + FW * s, x3 = x2 + BL * s, x4 = x3 + FW * s;
  // Draws an upright; in 3D mode it adds a copy offset by dx, dy and parallelogram braces between
  // the two at a fixed pitch up the frame height.
  auto endFrame = [&](double xl, double xr, double yb, double yt) {
    b.Box(xl, yb, xr, yt, rack);
    if (!three) return;
    b.Box(xl + dx, yb - dy, xr + dx, yt - dy, rack);
    const double T = 0.0508 * s, Pp = 1.2192 * s;
    bool toggle = false;
    for (float h = F(0.1016); h <= F(FH); h = F(h + 1.2192)) {
      const double yh = yb - h * s;
      b.Polygon({xr, yh, xr + dx, yh - dy, xr + dx, yh - dy - T, xr, yh - T}, rack);
      toggle = !toggle;
      std::vector<double> c = toggle ? std::vector<double>{xr, yh - T, xr + dx, yh - dy - Pp, xr + dx, yh - dy - Pp - T, xr, yh - 2 * T}
                                     : std::vector<double>{xr + dx, yh - dy, xr, yh - Pp, xr, yh - Pp - T, xr + dx, yh - dy - T};
      // A diagonal brace is drawn only when both of its lower corners are still below the frame
      // top on screen.
      if (c[5] > yt && c[7] > yt) b.Polygon(c, rack);
    }
    b.Polygon({xr, yt + T, xr + dx, yt + T - dy, xr + dx, yt - dy, xr, yt}, rack);
  };
  endFrame(x1, x2, yF, yF - FH * s);
  // Without a first beam height the first level starts on the floor.
  double y = FBH > 0 ? yF - FBH * s : yF;
  for (int k = 1; k <= levels; ++k) {
    // Levels above 20 use the level-0 load height, as LLH itself does.
    const double h = b.LLH(k < 21 ? k : 0);
    // No beam is drawn at floor level, only above it.
    if (yF > F(y)) {
      b.Box(x2, y + BH * s, x3, y, rack);
      if (three) b.Box(x2 + dx, y + BH * s - dy, x3 + dx, y - dy, rack);
    }
    if (b.On(ViewOption::PalletOutlines)) {
      const double yT = y - h * s;
      double x = x2;
      // Loads are drawn from the left upright with the clearance before each one, matching the
      // front view of the first beam length.
      for (int j = 1; j <= loads; ++j) {
        x += LC * s;
        const double xa = x, xb = xa + LW * s;
        b.Box(xa, y, xb, yT, load);
        b.Box(xa, y, xb, y - ph, pallet);
        if (three) {
          b.Polygon({xb, y - ph, xb + dx, y - ph - dy, xb + dx, yT - dy, xb, yT}, load);
          b.Polygon({xb, y, xb + dx, y - dy, xb + dx, y - dy - ph, xb, y - ph}, pallet);
          b.Polygon({xa, yT, xb, yT, xb + dx, yT - dy, xa + dx, yT - dy}, load);
        }
        x += LW * s;
      }
    }
    y = y - h * s - LO * s - BH * s;
  }
  endFrame(x3, x4, yF, yF - FH * s);
  if (b.On(ViewOption::Dimensions)) {
    b.Dimension(x1, x2, yF, FW, false, 1);
    b.Dimension(x3, x4, yF, FW, false, 1);
    if (b.On(ViewOption::PalletOutlines)) {
      double x = x2;
      for (int j = 1; j <= loads; ++j) {
        b.Dimension(x, x + LC * s, yF, LC, false, 1);
        x += LC * s;
        b.Dimension(x, x + LW * s, yF, LW, false, 1);
        x += LW * s;
      }
      b.Dimension(x, x + LC * s, yF, LC, false, 1);
    }
    // The level-2 dimension spans both uprights and the beam.
    b.Dimension(x1, x4, yF, 2 * FW + BL, false, 2);
    // In 3D mode the vertical dimensions move right by the depth offset so they clear the drawn
    // depth.
    const double xv = three ? x4 + dx : x4;
    int tier = 0;
    // Each vertical dimension takes the next tier, so first beam, each level, frame, stack and
    // area heights stack outward in that order.
    if (FBH > 0) b.Dimension(yF, yF - FBH * s, xv, FBH, true, ++tier);
    double top = yF - FBH * s;
    for (int k = 1; k <= levels - 1; ++k) {
      top -= (b.LLH(k < 21 ? k : 0) + LO + BH) * s;
      // The label value is the picture distance converted back to metres, not a sum of parameters.
      b.Dimension(yF, top, xv, (yF - top) / s, true, ++tier);
    }
    b.Dimension(yF, yF - FH * s, xv, FH, true, ++tier);
    if (b.On(ViewOption::PalletOutlines)) {
      double stack = FBH;
      for (int k = 1; k <= levels; ++k) stack += b.LLH(k < 21 ? k : 0) + (k < levels ? LO + BH : 0);
      b.Dimension(yF, yF - stack * s, xv, stack, true, ++tier);
    }
    b.Dimension(yF, oy, xv, b.P(AreaHeight), true, ++tier);
  }
}

// Tolerance is 0.05 plus two parts per million of the expected value, e.g. 0.052 for 1000.
bool Close(double a, double e) { return std::fabs(a - e) <= 0.05 + 2e-6 * std::fabs(e); }

}  // namespace

// Tab-separated: the kind, each number, and the text only when non-empty; used in failure
// messages.
std::string ExpectedLine::ToString() const {
  std::ostringstream out;
  out << kind;
  for (double n : numbers) out << "\t" << n;
  if (!text.empty()) out << "\t" << text;
  return out.str();
}

// Views 1 to 4 are plan, front, end and section; any other number yields only an empty list.
std::vector<ExpectedLine> ExpectedView(int view, const ModelInput& input) {
  Builder b(input);
  switch (view) {
    case 1: Plan(b); break;
    case 2: Front(b); break;
    case 3: End(b); break;
    case 4: {
      // The section view needs the "X" text height of the dimension font, measured on its own
      // surface.
      plat::RecordingSurface metrics(F(input.frame.pictureWidth), F(input.frame.pictureHeight), input.dotsPerInch);
      metrics.Font.Name = plat::Trim(input.record.DimensionFontName);
      metrics.Font.Size = input.record.DimensionFontSize;
      Section(b, metrics.TextHeight("X"));
      break;
    }
    default: break;
  }
  return b.lines;
}

std::vector<ExpectedLine> ExpectedTitleBlock(const ModelInput& input) {
  std::vector<ExpectedLine> lines;
  // Nothing is expected when the title block option is off.
  if (!input.options.at(ViewOption::TitleBlock)) return lines;
  const std::string path = MakeTempFolder("titleblock") + "/EXPORT.TMP";
  // The shared record file is swapped for a temporary one while the title block is drawn, then
  // restored, so its records can be read back without disturbing the current one.
  auto previous = std::move(DrawRecordFile);
  DrawRecordFile = ExportRecordFile::Open(path);
  plat::RecordingSurface surface(F(input.frame.pictureWidth), F(input.frame.pictureHeight), input.dotsPerInch);
  DrawTitleBlock(surface, static_cast<int16_t>(input.window.MDINumber), GetScaleCaption(input.frame.DrawScale), "",
                 input.window.FileName);
  // Closing before reading ensures the records are written out for ReadAll.
  DrawRecordFile->Close();
  DrawRecordFile = std::move(previous);
  for (const ExportRecordLine& line : ExportRecordReader::ReadAll(path)) {
    ExpectedLine expected{line.Kind(), {}, ""};
    // Field 1 is the kind; for "T" records field 6 is the text and fields 2–5 numbers, for all
    // others every later field is a number.
    for (size_t f = 2; f <= line.FieldCount(); ++f) {
      if (line.Kind() == "T" && f == 6) expected.text = line.Field(f);
      else expected.numbers.push_back(line.Number(f));
    }
    lines.push_back(expected);
  }
  return lines;
}

std::vector<ExpectedLine> ExpectedDrawing(int view, const ModelInput& input) {
  // View records come first, then the title block records, matching the order compared by
  // RecordMatches.
  std::vector<ExpectedLine> lines = ExpectedView(view, input);
  for (ExpectedLine& line : ExpectedTitleBlock(input)) lines.push_back(std::move(line));
  return lines;
}

::testing::AssertionResult RecordMatches(const std::vector<ExportRecordLine>& actual,
                                         const std::vector<ExpectedLine>& expected) {
  // Shows up to three lines before and three after the given index, marking it with ">", and
  // "(none)" where one side has run out.
  auto show = [&](size_t at) {
    std::ostringstream out;
    for (size_t i = at >= 3 ? at - 3 : 0; i < std::max(actual.size(), expected.size()) && i < at + 4; ++i) {
      out << "\n  " << i << (i == at ? " >" : "  ") << " actual:   "
          << (i < actual.size() ? actual[i].ToString() : "(none)") << "\n       expected: "
          << (i < expected.size() ? expected[i].ToString() : "(none)");
    }
    return out.str();
  };
  for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    const ExportRecordLine& a = actual[i];
    const ExpectedLine& e = expected[i];
    bool same = a.Kind() == e.kind;
    // A "T" record compares four numbers and then its text field; other kinds compare every
    // expected number.
    const size_t numberFields = e.kind == "T" ? 4 : e.numbers.size();
    // The field count must equal the kind, the numbers, and one text field for "T".
    same = same && a.FieldCount() == 1 + e.numbers.size() + (e.kind == "T" ? 1 : 0);
    for (size_t f = 0; same && f < numberFields; ++f) same = Close(a.Number(f + 2), e.numbers[f]);
    if (same && e.kind == "T") same = a.Field(6) == e.text;
    if (!same) return ::testing::AssertionFailure() << "line " << i << " differs:" << show(i);
  }
  // A length mismatch is reported only after the shared prefix matched, pointing at the first line
  // only one side has.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " lines, expected " << expected.size() << ":"
                                         << show(std::min(actual.size(), expected.size()));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bym::test
