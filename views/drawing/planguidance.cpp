#include "views/drawing/planguidance.h"

#include "views/drawing/viewdrawing.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using plat::kMetresPerInch;

class PlanGuidance : public ViewDrawing {
public:
  PlanGuidance(ProjectView& view, bool& printit, StandardHandler& handler, const PlanWidthLayout& layout)
      : ViewDrawing(view, printit, handler), layout_(layout),
        right_(plat::CSng(frame_.OriginX + rec_.Params[AreaWidth] * s_)),
        bottom_(plat::CSng(frame_.OriginY + rec_.Params[AreaDepth] * s_)) {}

  void Rails();
  void Wire();
  void Dimensions();

private:
  // A length in inches as picture units.
  float Inches(double inches) const { return plat::CSng(inches * kMetresPerInch * s_); }
  void RailsOfRun(int run);
  void RailBox(float x1, float y1, float x2, float y2) { Fill(x1, y1, x2, y2, kBlack); }
  void Dimension(float from, float to, float ref, double value, int16_t vertical, int16_t level) {
    frame_.DrawDimensionLine(from, to, ref, value, vertical, level);
  }

  const PlanWidthLayout& layout_;
  float right_, bottom_;  // the area's right and bottom edges
};

// Rails in the cross aisles: straight pieces 36 in to 42 in beyond the racking ends across the
// flues and rows, and quarter rings that turn them into the aisles, where they meet the rail
// strips that the rack sections lay along the rack faces.
void PlanGuidance::Rails() {
  for (int run = 1; run <= layout_.runs; ++run) handler_.Step([&] { RailsOfRun(run); });
}

void PlanGuidance::RailsOfRun(int run) {
  const float a = Inches(42);
  const float b = Inches(36);
  const float c = Inches(6);
  const float x0 = X(layout_.RunStart(run));
  const float xE = X(layout_.RackingEnd(run));
  // A side without 42 in of room to the area's edge gets no rail at all.
  const bool left = plat::CSng(x0 - a) >= frame_.OriginX;
  const bool right = plat::CSng(xE + a) <= right_;
  const auto straight = [&](float y1, float y2) {
    if (left) RailBox(plat::CSng(x0 - a), y1, plat::CSng(x0 - b), y2);
    if (right) RailBox(plat::CSng(xE + b), y1, plat::CSng(xE + a), y2);
  };
  const auto rings = [&](float yA, int16_t leftQuadrant, int16_t rightQuadrant) {
    if (left) DrawArc(Pic(), x0, yA, b, a, leftQuadrant);
    if (right) DrawArc(Pic(), xE, yA, b, a, rightQuadrant);
  };
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    const LayoutSegment& seg = Segment(j);
    const float yS = AtDepth(seg.Start);
    const float yN = AtDepth(seg.End);
    if (seg.Kind == '1' || seg.Kind == 'F' || seg.Kind == 'D') {
      straight(yS, yN);
    } else if (seg.Kind == 'R' && !RowDeleted(seg.Index)) {
      if (seg.RowKind == 1 || seg.RowKind == 3) {
        // The ring centre lies 36 in before the row's end: the rail turns into the aisle after it.
        const float yA = plat::CSng(static_cast<double>(yN) + c - a);
        if (yS < yA) straight(yS, yA);
        rings(yA, 3, 2);
      } else if (seg.RowKind == 2 || seg.RowKind == 6) {
        const float yA = plat::CSng(static_cast<double>(yS) - c + a);
        if (yN > yA) straight(yA, yN);
        rings(yA, 4, 1);
      } else if (seg.RowKind == 4 || seg.RowKind == 5) {
        straight(yS, yN);
      }
    }
  }
}

// The guide wire: one dash-dot line along the centre of every aisle, joined into a serpentine
// at alternate ends, closed by a far line when the aisles are odd in number, and a return line
// along the left side.
void PlanGuidance::Wire() {
  handler_.Step([&] { Pic().DrawStyle = plat::vbDashDot; });
  const float xL = plat::CSng(frame_.OriginX + Inches(36));
  const float xR = plat::CSng(right_ - Inches(36));
  float previous = -1;
  float first = -1;
  bool toggle = true;
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    handler_.Step([&] {
      const LayoutSegment& seg = Segment(j);
      if (seg.Kind != 'A' || seg.End == seg.Start) return;
      const float yM = AtDepth(seg.Start + (static_cast<double>(seg.End) - seg.Start) / 2);
      if (previous > 0) {
        const float x = toggle ? xL : xR;
        DrawLine(Pic(), x, previous, x, yM, kBlack);
      }
      DrawLine(Pic(), xL, yM, xR, yM, kBlack);
      toggle = !toggle;
      if (previous == -1) first = yM;
      previous = yM;
    });
  }
  handler_.Step([&] {
    // Without an aisle of some width there is no wire to return.
    if (first == -1) return;
    float end = previous;
    if (!toggle) {
      const float yF = AtDepth(rec_.Params[AreaDepth] - 24 * kMetresPerInch);
      if (previous > 0) DrawLine(Pic(), xR, previous, xR, yF, kBlack);
      DrawLine(Pic(), xL, yF, xR, yF, kBlack);
      end = yF;
    }
    const float xB = plat::CSng(frame_.OriginX + Inches(24));
    DrawLine(Pic(), xB, end, xB, first, kBlack);
  });
  handler_.Step([&] { Pic().DrawStyle = plat::vbSolid; });
}

// The overall width and depth at level 2, and the chains at level 1: along the bottom every
// cross aisle, run, the extra bays and the last cross aisle with the unused width; up the right
// side every aisle on its own and each group of rows and flues between two aisles as one block.
void PlanGuidance::Dimensions() {
  handler_.Step([&] { Dimension(frame_.OriginX, right_, bottom_, rec_.Params[AreaWidth], 0, 2); });
  handler_.Step([&] {
    if (layout_.firstCrossAisle > 0) {
      Dimension(frame_.OriginX, X(layout_.firstCrossAisle), bottom_, layout_.firstCrossAisle, 0, 1);
    }
  });
  for (int run = 1; run <= layout_.runs; ++run) {
    handler_.Step([&] {
      const float x = X(layout_.RunStart(run));
      const float runEnd = plat::CSng(x + layout_.SectionWidth[0] * s_);
      Dimension(x, runEnd, bottom_, layout_.SectionWidth[0], 0, 1);
      if (run < layout_.runs) {
        Dimension(runEnd, plat::CSng(runEnd + layout_.crossAisleWidth * s_), bottom_, layout_.crossAisleWidth, 0, 1);
      }
    });
  }
  handler_.Step([&] {
    if (!layout_.HasExtraBays()) return;
    const double lastRunEnd = static_cast<double>(layout_.RunStart(layout_.runs)) + layout_.SectionWidth[0];
    Dimension(X(lastRunEnd), X(layout_.RackingEnd(layout_.runs)), bottom_, layout_.ExtraBaysLength(), 0, 1);
  });
  handler_.Step([&] {
    const double last = layout_.lastCrossAisle + rec_.Results[UnusedWidth];
    if (last > 0) {
      const float x = X(layout_.RackingEnd(layout_.runs));
      Dimension(x, plat::CSng(x + last * s_), bottom_, last, 0, 1);
    }
  });

  handler_.Step([&] { Dimension(bottom_, frame_.OriginY, right_, rec_.Params[AreaDepth], -1, 2); });
  double block = rec_.Results[UnusedDepth];
  float runningBottom = bottom_;
  for (int j = win_.SegmentCount; j >= 1; --j) {
    handler_.Step([&] {
      const LayoutSegment& seg = Segment(j);
      if (seg.Kind != 'A') {
        block += static_cast<double>(seg.End) - seg.Start;
        return;
      }
      if (block > 0) Dimension(runningBottom, plat::CSng(runningBottom - block * s_), right_, block, -1, 1);
      Dimension(AtDepth(seg.End), AtDepth(seg.Start), right_, static_cast<double>(seg.End) - seg.Start, -1, 1);
      block = 0;
      runningBottom = AtDepth(seg.Start);
    });
  }
  handler_.Step([&] {
    if (block > 0) Dimension(runningBottom, plat::CSng(runningBottom - block * s_), right_, block, -1, 1);
  });
}

}  // namespace

void PlanGuidanceAndDimensions(ProjectView& view, bool& printit, StandardHandler& handler,
                               const PlanWidthLayout& layout) {
  PlanGuidance guidance(view, printit, handler, layout);
  if (view.record.GuidanceType == 1) guidance.Rails();
  else if (view.record.GuidanceType == 2) guidance.Wire();
  if (view.options[ViewOption::Dimensions]) guidance.Dimensions();
}

}  // namespace bym
