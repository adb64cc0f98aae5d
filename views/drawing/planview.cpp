// The plan view: the storage area from above, its width from left to right and its depth from
// top to bottom, with the unused space, the flues, the rack rows section by section, the
// building columns, the guidance and the dimension lines.
#include <cmath>
#include <optional>
#include <vector>

#include "views/drawing/planguidance.h"
#include "views/drawing/planlayout.h"
#include "views/drawing/viewdrawing.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

class PlanDrawing : public ViewDrawing {
public:
  PlanDrawing(ProjectView& view, bool& printit) : ViewDrawing(view, printit, "frmProject - RedrawPlanView") {}

  void Draw();

private:

  void RackRow(const LayoutSegment& row);
  void DrawPlanSection(const LayoutSegment& row, int t, float x);
  void ColumnLine(float cy);

  float W_ = 0, D_ = 0;    // area width and depth, metres
  float Wp_ = 0, Dp_ = 0;  // the same in picture units
  PlanWidthLayout layout_;
  double overhang_ = 0;
};

void PlanDrawing::Draw() {
  Step([&] {
    W_ = plat::CSng(Par(AreaWidth));
    D_ = plat::CSng(Par(AreaDepth));
    SetUpPicture(W_, D_);
  });
  Step([&] {
    s_ = frame_.DrawScale;
    Wp_ = plat::CSng(W_ * s_);
    Dp_ = plat::CSng(D_ * s_);
    layout_ = PlanWidthLayout::Of(rec_);
    overhang_ = Par(FrontOverhang) < 0 ? 0 : Par(FrontOverhang);
  });
  Step([&] {
    Box(frame_.OriginX, frame_.OriginY, frame_.OriginX + Wp_, frame_.OriginY + Dp_, kWhite, kGreen, kGrownOutlineBox);
  });
  Step([&] {
    if (Checked(ViewOption::Grid)) frame_.DrawGrid(Wp_, Dp_, Par(GridSizeX), Par(GridSizeY));
  });
  Step([&] {
    if (Res(UnusedDepth) > 0 && Checked(ViewOption::UnusedSpace)) {
      Fill(frame_.OriginX, plat::CSng(frame_.OriginY + Dp_ - Res(UnusedDepth) * s_), frame_.OriginX + Wp_,
           frame_.OriginY + Dp_, kRed);
    }
  });
  Step([&] {
    if (Res(UnusedWidth) > 0 && Checked(ViewOption::UnusedSpace)) {
      Fill(plat::CSng(frame_.OriginX + Wp_ - Res(UnusedWidth) * s_), frame_.OriginY, frame_.OriginX + Wp_,
           frame_.OriginY + Dp_, kRed);
    }
  });
  // Flues are shaded on screen only; a printed page leaves them white.
  if (!printit_) {
    for (int j = 1; j <= win_.SegmentCount; ++j) {
      Step([&] {
        const LayoutSegment& seg = Segment(j);
        if ((seg.Kind == 'F' || seg.Kind == '1') && seg.End > seg.Start) {
          const float right = plat::CSng(frame_.OriginX + Wp_ - layout_.lastCrossAisle * s_);
          Fill(X(layout_.firstCrossAisle), AtDepth(seg.Start), right, AtDepth(seg.End), kFlueGrey);
        }
      });
    }
  }
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    Step([&] {
      const LayoutSegment& seg = Segment(j);
      if (seg.Kind == 'R' && !RowDeleted(seg.Index)) RackRow(seg);
    });
  }
  if (Checked(ViewOption::BuildingColumns)) {
    const std::vector<float> lines = ColumnLinesAcrossDepth(D_);
    frame_.DrawRepeated(
        Par(ColumnSpacingY) * s_, Axis::Y, [&] { for (const float cy : lines) Step([&] { ColumnLine(cy); }); },
        [&] {
          // Lines of columns closer than a pixel would be drawn over one another: a line within a
          // pixel of the last one drawn is left to it.
          float drawnAt = -HUGE_VALF;
          for (const float cy : lines) {
            if (AtDepth(cy) - drawnAt < Pic().TwipsPerPixelY()) continue;
            drawnAt = AtDepth(cy);
            Step([&] { ColumnLine(cy); });
          }
        });
  }
  PlanGuidanceAndDimensions(view_, printit_, handler_, layout_);
  Finish();
}

// One rack row: every run of full bays, then the blocks of extra bays straight after the last
// run, each sharing its first end frame with the racking before it.
void PlanDrawing::RackRow(const LayoutSegment& row) {
  float x = 0;
  for (int run = 0; run <= layout_.runs - 1; ++run) {
    x = plat::CSng(run * static_cast<double>(layout_.SectionWidth[0]) + layout_.firstCrossAisle +
                   run * layout_.crossAisleWidth);
    DrawPlanSection(row, 0, x);
  }
  x = plat::CSng(static_cast<double>(x) + layout_.SectionWidth[0]);
  for (int t = 1; t <= 3; ++t) {
    if (layout_.bays[t] > 0) {
      x = plat::CSng(x - layout_.frameWidth);
      DrawPlanSection(row, t, x);
      x = plat::CSng(static_cast<double>(x) + layout_.SectionWidth[t]);
    }
  }
}

// One run (t = 0) or one block of extra bays of beam length t, starting x metres from the left.
void PlanDrawing::DrawPlanSection(const LayoutSegment& row, int t, float x) {
  if (!Checked(ViewOption::RackSections)) return;
  const int k = t == 0 ? 1 : t;
  const double fw = layout_.frameWidth * s_;
  const float yS = AtDepth(row.Start);
  const float yE = AtDepth(row.End);
  const float yS2 = plat::CSng(yS + Par(BeamDepth) * s_);
  const float yE2 = plat::CSng(yE - Par(BeamDepth) * s_);
  const float xa = X(x);
  const float xb = plat::CSng(xa + layout_.SectionWidth[t] * s_);
  // The outline and the inner line show the two load beams along the row's edges.
  Box(xa, yS, xb, yE, kWhite, kBlack, kOutlineBox);
  Box(xa, yS2, xb, yE2, kWhite, kBlack, kOutlineBox);
  const bool pallets = Checked(ViewOption::PalletOutlines);
  const double clearance = Res(LoadClearance(k)) * s_;
  const double loadWidth = Par(LoadWidth) * s_;
  const int32_t loadsPerBeam = plat::CLng(Res(LoadsPerBeam(k)));
  const float yL = row.RowFlag != 0 ? AtDepth(row.Start - overhang_) : AtDepth(row.End + overhang_ - Par(LoadDepth));
  const float yL2 = plat::CSng(yL + Par(LoadDepth) * s_);
  const float edge = Pic().ScaleWidth();
  // The pallets of the bay whose end frame ends at xf.
  const auto bayPallets = [&](float xf) {
    const float first = plat::CSng(xf + clearance);
    frame_.DrawRepeated(
        loadWidth + clearance, Axis::X,
        [&] {
          std::optional<ShapeOutputScope> pastEdge;
          float xl = first;
          for (int32_t load = 1; load <= loadsPerBeam && GoesOnAt(xl, edge, pastEdge); ++load) {
            Box(xl, yL, plat::CSng(xl + loadWidth), yL2, kWhite, kBlack, kOutlineBox);
            xl = plat::CSng(xl + loadWidth + clearance);
          }
        },
        // Loads closer than a pixel would be drawn one over another: one outline over them all.
        [&] {
          Box(first, yL, plat::CSng(first + loadsPerBeam * (loadWidth + clearance) - clearance), yL2, kWhite, kBlack,
              kOutlineBox);
        });
  };
  const double bays = layout_.bays[t];
  // Each bay's end frame and pallets, then the closing end frame.
  const auto bayByBay = [&] {
    std::optional<ShapeOutputScope> pastEdge;
    float frame = xa;  // the left face of the next end frame
    for (int bay = 1; bay <= bays && GoesOnAt(frame, edge, pastEdge); ++bay) {
      const float xf = plat::CSng(frame + fw);
      Box(frame, yS, xf, yE, kWhite, kBlack);
      if (pallets && loadsPerBeam > 0) bayPallets(xf);
      frame = plat::CSng(xf + layout_.beamLength[k] * s_);
    }
    if (GoesOnAt(frame, edge, pastEdge)) Box(frame, yS, plat::CSng(frame + fw), yE, kWhite, kBlack);
  };
  // Bays closer than a pixel: their end frames and loads would be drawn one over another, a dark
  // band the width of the section. One block shows them, whatever their number, and the closing
  // end frame.
  const auto block = [&] {
    Box(xa, yS, xb, yE, kBlack, kBlack);
    std::optional<ShapeOutputScope> pastEdge;
    const float xc = plat::CSng(xb - fw);
    if (GoesOnAt(xc, edge, pastEdge)) Box(xc, yS, plat::CSng(xc + fw), yE, kWhite, kBlack);
  };
  if (bays >= 1) {
    frame_.DrawRepeated((layout_.beamLength[k] + layout_.frameWidth) * s_, Axis::X, bayByBay, block);
  } else {
    bayByBay();
  }
  if (rec_.GuidanceType == 1) {
    // The rail strip along the rack face in the aisle; the quarter rings of the guidance meet it.
    const double rail = 6 * plat::kMetresPerInch * s_;
    if (row.RowKind == 1 || row.RowKind == 3) {
      Fill(xa, yE, xb, plat::CSng(yE + rail), kBlack);
    } else if (row.RowKind == 2 || row.RowKind == 6) {
      Fill(xa, plat::CSng(yS - rail), xb, yS, kBlack);
    }
  }
}

// One line of columns across the width at depth cy; green when it lies wholly within a flue.
void PlanDrawing::ColumnLine(float cy) {
  float cy2 = plat::CSng(cy + Par(ColumnSizeY));
  if (cy2 > D_) cy2 = D_;
  int32_t colour = ColourOf(ColumnColour);
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    const LayoutSegment& seg = Segment(j);
    if ((seg.Kind == 'F' || seg.Kind == '1') && seg.Start <= cy && cy2 <= seg.End) {
      colour = kGreen;
      break;
    }
  }
  const float right = frame_.OriginX + Wp_;
  const std::vector<float> columns = ColumnLinesAlongWidth(W_);
  const auto oneByOne = [&] {
    for (const float cx : columns) {
      float x2 = X(cx + Par(ColumnSizeX));
      if (x2 > right) x2 = right;
      Fill(X(cx), AtDepth(cy), x2, AtDepth(cy2), colour);
    }
  };
  if (columns.size() <= 1) return oneByOne();
  frame_.DrawRepeated(Par(ColumnSpacingX) * s_, Axis::X, oneByOne, [&] {
    // Columns closer than a pixel: one band from the first to the last.
    float x2 = X(columns.back() + Par(ColumnSizeX));
    if (x2 > right) x2 = right;
    Fill(X(columns.front()), AtDepth(cy), x2, AtDepth(cy2), colour);
  });
}

}  // namespace

void RedrawPlanView(ProjectView& view, bool& Printit) {
  PlanDrawing drawing(view, Printit);
  drawing.Run([&] { drawing.Draw(); });
}

}  // namespace bym
