// The end view: a cross-section of the layout across the depth of the area. Every rack row is
// an end frame (two posts, horizontal braces, diagonals, a top member) with its stack of loads;
// flues and aisles are the gaps between the rows. Load beams run across the view and are not
// drawn; their height only spaces the load levels.
#include "views/drawing/viewdrawing.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using plat::kMetresPerInch;

// Fixed sizes of the end frame's top member and of the rails, metres.
constexpr double kTopMember = 1 * kMetresPerInch;
constexpr double kRailBand = 5 * kMetresPerInch;
constexpr double kRailProjection = 6 * kMetresPerInch;

class EndDrawing : public ViewDrawing {
public:
  EndDrawing(ProjectView& view, bool& printit) : ViewDrawing(view, printit, "frmProject - RedrawEndView") {}

  void Draw();

private:
  float Floor() const { return AtHeight(0); }

  void Column(float cs);
  void RackRow(const LayoutSegment& row);
  void Diagonal(float xFrom, float yFrom, float xTo, float yTo);
  void Rail(const LayoutSegment& seg);
  void Dimensions();

  float D_ = 0, H_ = 0;  // area depth and height, metres
  float W_ = 0;          // the area depth in picture units
  double overhang_ = 0;
  int16_t levels_ = 0;
  float palletHeight_ = 0;
  int32_t rackColour_ = 0, palletColour_ = 0, loadColour_ = 0, columnColour_ = 0;
  int16_t penWidth_ = 1;  // of the diagonals
};

void EndDrawing::Draw() {
  Step([&] {
    D_ = plat::CSng(Par(AreaDepth));
    H_ = plat::CSng(Par(AreaHeight));
    SetUpPicture(D_, H_);
    W_ = plat::CSng(D_ * s_);
  });
  Step([&] {
    overhang_ = Par(FrontOverhang) < 0 ? 0 : Par(FrontOverhang);
    levels_ = WholeCount(Res(LoadsHigh));
    palletHeight_ = plat::CSng(Par(PalletHeight) * s_);
    rackColour_ = ColourOf(RackColour);
    palletColour_ = ColourOf(PalletColour);
    loadColour_ = ColourOf(LoadColour);
    columnColour_ = ColourOf(ColumnColour);
  });
  Step([&] {
    if (Checked(ViewOption::Grid)) {
      frame_.DrawGrid(W_, frame_.DrawHeight, plat::CSng(Par(GridSizeY)), plat::CSng(Par(GridSizeZ)));
    }
  });
  Step([&] { Box(frame_.OriginX, frame_.OriginY, frame_.OriginX + W_, Floor(), kWhite, kGreen, kGrownOutlineBox); });
  // Flues are shaded on screen only.
  if (!printit_) {
    for (int j = 1; j <= win_.SegmentCount; ++j) {
      Step([&] {
        const LayoutSegment& seg = Segment(j);
        if ((seg.Kind == 'F' || seg.Kind == '1') && seg.End > seg.Start) {
          Fill(X(seg.Start), frame_.OriginY, X(seg.End), Floor(), kFlueGrey);
        }
      });
    }
  }
  Step([&] {
    if (Res(UnusedDepth) > 0 && Checked(ViewOption::UnusedSpace)) {
      Fill(plat::CSng(frame_.OriginX + W_ - Res(UnusedDepth) * s_), frame_.OriginY, frame_.OriginX + W_, Floor(), kRed);
    }
  });
  if (Checked(ViewOption::BuildingColumns)) {
    for (const float cs : ColumnLinesAcrossDepth(D_)) Step([&] { Column(cs); });
  }
  if (Checked(ViewOption::RackSections)) {
    for (int j = 1; j <= win_.SegmentCount; ++j) {
      Step([&] {
        const LayoutSegment& seg = Segment(j);
        if (seg.Kind == 'R' && !RowDeleted(seg.Index)) RackRow(seg);
      });
    }
  }
  if (rec_.GuidanceType == 1) {
    for (int j = 1; j <= win_.SegmentCount; ++j) Step([&] { Rail(Segment(j)); });
  }
  if (Checked(ViewOption::Dimensions)) Dimensions();
  Finish();
}

// A column over the full height, cut at the far side; green when a flue holds its whole depth.
void EndDrawing::Column(float cs) {
  const float ce = plat::CSng(cs + Par(ColumnSizeY));
  const float x1 = X(cs);
  float x2 = X(ce);
  if (x2 > frame_.OriginX + W_) x2 = frame_.OriginX + W_;
  int32_t colour = columnColour_;
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    const LayoutSegment& seg = Segment(j);
    if (seg.Kind == 'F' && seg.Start <= cs && ce <= seg.End) {
      colour = kGreen;
      break;
    }
  }
  Fill(x1, frame_.OriginY, x2, Floor(), colour);
}

void EndDrawing::RackRow(const LayoutSegment& row) {
  // Consecutive diagonals alternate; rows facing the aisle after them start the other way.
  bool direction = !(row.RowKind == 1 || row.RowKind == 3 || row.RowKind == 5);
  const float floor = Floor();
  if (Checked(ViewOption::PalletOutlines)) {
    // The loads stand out over the side of the row that faces its aisle.
    const double d0 = row.RowFlag != 0 ? row.Start - overhang_ : row.End + overhang_ - Par(LoadDepth);
    const float x1 = X(d0);
    const float x2 = plat::CSng(x1 + Par(LoadDepth) * s_);
    float base = plat::CSng(floor - Par(FirstBeamHeight) * s_);
    for (int k = 1; k <= levels_; ++k) {
      const double height = LevelLoadHeight(k) * s_;
      Box(x1, base, x2, plat::CSng(base - height), loadColour_, kBlack);
      Box(x1, plat::CSng(base - palletHeight_), x2, base, palletColour_, kBlack);
      base = plat::CSng(base - height);
      base = plat::CSng(base - Par(LiftOff) * s_);
      if (k < Res(LoadsHigh)) base = plat::CSng(base - Par(BeamHeight) * s_);
    }
  }
  const float p = plat::CSng(Par(FrameWidth) * s_);
  const float q = plat::CSng(Par(FrameDepth) * s_ - 2.0 * p);
  const float yT = plat::CSng(floor - Par(FrameHeight) * s_);
  const float xs = X(row.Start);
  Fill(xs, floor, plat::CSng(xs + p), yT, rackColour_);
  Fill(plat::CSng(static_cast<double>(xs) + p + q), floor, plat::CSng(static_cast<double>(xs) + 2.0 * p + q), yT,
       rackColour_);

  double w = 2 * kMetresPerInch * s_ / 16;
  if (w < 1) w = 1;
  penWidth_ = plat::CInt(w);

  const float a = plat::CSng(xs + p);
  const float b = plat::CSng(X(row.End) - p);
  const double brace = kBraceDepth * s_;
  float hb = plat::CSng(kFirstBrace);
  Fill(a, AtHeight(hb), b, plat::CSng(AtHeight(hb) - brace), rackColour_);
  float previousTop = plat::CSng(AtHeight(hb) - brace);
  const float frameHeight = plat::CSng(Par(FrameHeight));
  while (frameHeight >= plat::CSng(hb + kBracePitch)) {
    hb = plat::CSng(hb + kBracePitch);
    Fill(a, plat::CSng(AtHeight(hb) - brace), b, AtHeight(hb), rackColour_);
    direction = !direction;
    if (direction) Diagonal(a, AtHeight(hb), b, previousTop);
    else Diagonal(b, AtHeight(hb), a, previousTop);
    previousTop = plat::CSng(AtHeight(hb) - brace);
  }
  const float topUnder = plat::CSng(yT + kTopMember * s_ + 2);
  Fill(a, yT, b, topUnder, rackColour_);
  // The last diagonal only where the frame reaches at least half a load height above the last
  // brace.
  if (LevelLoadHeight(0) / 2 < Par(FrameHeight) - hb) {
    direction = !direction;
    if (direction) Diagonal(a, topUnder, b, previousTop);
    else Diagonal(b, topUnder, a, previousTop);
  }
}

void EndDrawing::Diagonal(float xFrom, float yFrom, float xTo, float yTo) {
  Pic().DrawWidth = penWidth_;
  DrawLine(Pic(), xFrom, yFrom, xTo, yTo, rackColour_);
  Pic().DrawWidth = 1;
}

// Rail guidance: a black band on the floor under every flue and rack row, reaching 6 in into
// the aisle that a row faces.
void EndDrawing::Rail(const LayoutSegment& seg) {
  const float top = AtHeight(kRailBand);
  if (seg.Kind == '1' || seg.Kind == 'F' || seg.Kind == 'D') {
    Fill(X(seg.Start), top, X(seg.End), Floor(), kBlack);
  } else if (seg.Kind == 'R' && !RowDeleted(seg.Index)) {
    float x1 = X(seg.Start);
    float x2 = X(seg.End);
    if (seg.RowKind == 1 || seg.RowKind == 3) x2 = plat::CSng(x2 + kRailProjection * s_);
    else if (seg.RowKind == 2 || seg.RowKind == 6) x1 = plat::CSng(x1 - kRailProjection * s_);
    Fill(x1, top, x2, Floor(), kBlack);
  }
}

void EndDrawing::Dimensions() {
  const float floor = Floor();
  const float farSide = frame_.OriginX + W_;
  Step([&] { frame_.DrawDimensionLine(frame_.OriginX, farSide, floor, Par(AreaDepth), 0, 2); });
  // The depth chain: every aisle on its own, each group of rows and flues between two aisles as
  // one run, then the unused depth.
  float x = frame_.OriginX;
  float run = 0;
  for (int j = 1; j <= win_.SegmentCount; ++j) {
    Step([&] {
      const LayoutSegment& seg = Segment(j);
      if (seg.Kind != 'A') {
        run = plat::CSng(run + (static_cast<double>(seg.End) - seg.Start));
        return;
      }
      if (run > 0) frame_.DrawDimensionLine(x, plat::CSng(x + run * s_), floor, run, 0, 1);
      frame_.DrawDimensionLine(X(seg.Start), X(seg.End), floor, static_cast<double>(seg.End) - seg.Start, 0, 1);
      x = X(seg.End);
      run = 0;
    });
  }
  Step([&] {
    if (run > 0) {
      frame_.DrawDimensionLine(x, plat::CSng(x + run * s_), floor, run, 0, 1);
      x = plat::CSng(x + run * s_);
    }
  });
  Step([&] {
    if (Res(UnusedDepth) > 0) {
      frame_.DrawDimensionLine(x, plat::CSng(x + Res(UnusedDepth) * s_), floor, Res(UnusedDepth), 0, 1);
    }
  });
  Step([&] { frame_.DrawDimensionLine(floor, frame_.OriginY, farSide, Par(AreaHeight), -1, 2); });
  Step([&] {
    float stack = plat::CSng(Par(FirstBeamHeight));
    for (int k = 1; k <= levels_; ++k) {
      stack = plat::CSng(stack + LevelLoadHeight(k));
      if (k < levels_) stack = plat::CSng(stack + Par(LiftOff) + Par(BeamHeight));
    }
    frame_.DrawDimensionLine(floor, plat::CSng(floor - stack * s_), farSide, stack, -1, 1);
  });
}

}  // namespace

void RedrawEndView(ProjectView& view, bool& Printit) {
  EndDrawing drawing(view, Printit);
  drawing.Run([&] { drawing.Draw(); });
}

}  // namespace bym
