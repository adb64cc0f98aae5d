// The plan view: the storage area from above, its width from left to right and its depth from
// top to bottom, with the unused space, the flues, the rack rows section by section, the
// building columns, the guidance and the dimension lines.
#include <string>

#include "core/drawprimitives.h"
#include "core/errorhandler.h"
#include "platform/runtime/numbers.h"
#include "views/planguidance.h"
#include "views/planlayout.h"
#include "views/projectview.h"
#include "views/viewsupport.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using viewsupport::Checked;
using viewsupport::kWhite;
using viewsupport::kBlack;
using viewsupport::kGreen;
using viewsupport::kRed;
using viewsupport::kFlueGrey;

class PlanDrawing {
public:
  PlanDrawing(ProjectView& view, bool& printit)
      : view_(view), rec_(view.record), win_(view.window), frame_(view.frame), pic_(view.frame.picWhse),
        printit_(printit), handler_("frmProject - RedrawPlanView") {}

  void Draw();

private:
  double Par(int index) const { return rec_.Params[index]; }
  double Res(int index) const { return rec_.Results[index]; }
  // Picture positions of a place along the width and along the depth, in metres.
  float X(double w) const { return plat::CSng(frame_.OriginX + w * s_); }
  float Y(double d) const { return plat::CSng(frame_.OriginY + d * s_); }
  const LayoutSegment& Segment(int j) const { return win_.SegmentTable.at(static_cast<size_t>(j)); }
  bool RowDeleted(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < win_.RowDeleted.size() && win_.RowDeleted[index];
  }
  bool Step(const std::function<void()>& body) { return handler_.Step(body); }

  void RackRow(const LayoutSegment& row);
  void DrawPlanSection(const LayoutSegment& row, int t, float x);
  void ColumnLine(float cy);

  ProjectView& view_;
  ProjectRecord& rec_;
  const ProjectWindowState& win_;
  ProjectPicture& frame_;
  plat::DrawingSurface& pic_;
  bool& printit_;
  StandardHandler handler_;

  std::string revision_;
  float W_ = 0, D_ = 0;    // area width and depth, metres
  double s_ = 0;           // DrawScale
  float Wp_ = 0, Dp_ = 0;  // the same in picture units
  PlanWidthLayout layout_;
  double overhang_ = 0;
};

void PlanDrawing::Draw() {
  Step([&] {
    W_ = plat::CSng(Par(AreaWidth));
    D_ = plat::CSng(Par(AreaDepth));
    frame_.InitializePictureBox(W_, D_, printit_, revision_);
  });
  Step([&] {
    s_ = frame_.DrawScale;
    Wp_ = plat::CSng(W_ * s_);
    Dp_ = plat::CSng(D_ * s_);
    layout_ = PlanWidthLayout::Of(rec_);
    overhang_ = Par(FrontOverhang) < 0 ? 0 : Par(FrontOverhang);
  });
  Step([&] {
    DrawBox(pic_, frame_.OriginX, frame_.OriginY, frame_.OriginX + Wp_, frame_.OriginY + Dp_, kWhite, kGreen, true,
            0, true);
  });
  Step([&] {
    if (Checked(ViewOption::Grid)) frame_.DrawGrid(Wp_, Dp_, Par(GridSizeX), Par(GridSizeY));
  });
  Step([&] {
    if (Res(UnusedDepth) > 0 && Checked(ViewOption::UnusedSpace)) {
      DrawBox(pic_, frame_.OriginX, plat::CSng(frame_.OriginY + Dp_ - Res(UnusedDepth) * s_), frame_.OriginX + Wp_,
              frame_.OriginY + Dp_, kRed, kRed, false, 0, false);
    }
  });
  Step([&] {
    if (Res(UnusedWidth) > 0 && Checked(ViewOption::UnusedSpace)) {
      DrawBox(pic_, plat::CSng(frame_.OriginX + Wp_ - Res(UnusedWidth) * s_), frame_.OriginY, frame_.OriginX + Wp_,
              frame_.OriginY + Dp_, kRed, kRed, false, 0, false);
    }
  });
  // Flues are shaded on screen only; a printed page leaves them white.
  if (!printit_) {
    for (int j = 1; j <= win_.SegmentCount; ++j) {
      Step([&] {
        const LayoutSegment& seg = Segment(j);
        if ((seg.Kind == 'F' || seg.Kind == '1') && seg.End > seg.Start) {
          DrawBox(pic_, X(layout_.firstCrossAisle), Y(seg.Start), plat::CSng(frame_.OriginX + Wp_ - layout_.lastCrossAisle * s_),
                  Y(seg.End), kFlueGrey, kFlueGrey, false, 0, false);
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
    viewsupport::WalkColumnLines(plat::CSng(Par(FirstColumnY) - Par(ColumnSizeY) / 2), Par(ColumnSpacingY), D_,
                                 [&](float cy) { Step([&] { ColumnLine(cy); }); });
  }
  PlanGuidanceAndDimensions(view_, handler_, layout_);
  viewsupport::FinishView(view_, handler_, printit_, revision_);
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
  const float yS = Y(row.Start);
  const float yE = Y(row.End);
  const float yS2 = plat::CSng(yS + Par(BeamDepth) * s_);
  const float yE2 = plat::CSng(yE - Par(BeamDepth) * s_);
  float xa = X(x);
  const float xb = plat::CSng(xa + layout_.SectionWidth[t] * s_);
  // The outline and the inner line show the two load beams along the row's edges.
  DrawBox(pic_, xa, yS, xb, yE, kWhite, kBlack, true, 0, false);
  DrawBox(pic_, xa, yS2, xb, yE2, kWhite, kBlack, true, 0, false);
  const bool pallets = Checked(ViewOption::PalletOutlines);
  const double clearance = Res(LoadClearance(k)) * s_;
  const double loadWidth = Par(LoadWidth) * s_;
  const int32_t loadsPerBeam = plat::CLng(Res(LoadsPerBeam(k)));
  const float yL = row.RowFlag != 0 ? Y(row.Start - overhang_) : Y(row.End + overhang_ - Par(LoadDepth));
  const float yL2 = plat::CSng(yL + Par(LoadDepth) * s_);
  const double bays = layout_.bays[t];
  for (int bay = 1; bay <= bays; ++bay) {
    const float xf = plat::CSng(xa + fw);
    DrawBox(pic_, xa, yS, xf, yE, kWhite, kBlack, false, 0, false);
    if (pallets) {
      float xl = plat::CSng(xf + clearance);
      for (int32_t load = 1; load <= loadsPerBeam; ++load) {
        DrawBox(pic_, xl, yL, plat::CSng(xl + loadWidth), yL2, kWhite, kBlack, true, 0, false);
        xl = plat::CSng(xl + loadWidth + clearance);
      }
    }
    xa = plat::CSng(xf + layout_.beamLength[k] * s_);
  }
  DrawBox(pic_, xa, yS, plat::CSng(xa + fw), yE, kWhite, kBlack, false, 0, false);
  if (rec_.GuidanceType == 1) {
    // The rail strip along the rack face in the aisle; the quarter rings of the guidance meet it.
    const float x1 = X(x);
    const float x2 = plat::CSng(x1 + layout_.SectionWidth[t] * s_);
    const double rail = 6 * viewsupport::kInch * s_;
    if (row.RowKind == 1 || row.RowKind == 3) {
      DrawBox(pic_, x1, yE, x2, plat::CSng(yE + rail), kBlack, kBlack, false, 0, false);
    } else if (row.RowKind == 2 || row.RowKind == 6) {
      DrawBox(pic_, x1, plat::CSng(yS - rail), x2, yS, kBlack, kBlack, false, 0, false);
    }
  }
}

// One line of columns across the width at depth cy; green when it lies wholly within a flue.
void PlanDrawing::ColumnLine(float cy) {
  float cy2 = plat::CSng(cy + Par(ColumnSizeY));
  if (cy2 > D_) cy2 = D_;
  int32_t colour = viewsupport::Colour(Par(ColumnColour));
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    const LayoutSegment& seg = Segment(j);
    if ((seg.Kind == 'F' || seg.Kind == '1') && seg.Start <= cy && cy2 <= seg.End) {
      colour = kGreen;
      break;
    }
  }
  const float right = frame_.OriginX + Wp_;
  viewsupport::WalkColumnLines(plat::CSng(Par(FirstColumnX) - Par(ColumnSizeX) / 2), Par(ColumnSpacingX), W_,
                               [&](float cx) {
                                 float x2 = X(cx + Par(ColumnSizeX));
                                 if (x2 > right) x2 = right;
                                 DrawBox(pic_, X(cx), Y(cy), x2, Y(cy2), colour, colour, false, 0, false);
                               });
}

}  // namespace

void RedrawPlanView(ProjectView& view, bool& Printit) { PlanDrawing(view, Printit).Draw(); }

}  // namespace bym
