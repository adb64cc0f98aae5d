// The section view: one bay of beam length 1 in elevation, its two end frames, the load beams
// of every level with the loads and pallets on them, and its dimensions; in 3D mode an oblique
// drawing with back faces, side faces and the bracing of the end frames.
#include "views/drawing/viewdrawing.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

class SectionDrawing : public ViewDrawing {
public:
  SectionDrawing(ProjectView& view, bool& printit) : ViewDrawing(view, printit, "frmProject - ReDrawSectionView") {}

  void Draw();

private:
  float F(double value) const { return plat::CSng(value); }

  void DrawEndFrame(float xl, float xr, float yb, float yt);
  void Level(int k);
  void Dimensions();

  float yF_ = 0;  // the floor line
  bool threeD_ = false;
  float dx_ = 0, dy_ = 0, ph_ = 0;
  int32_t rackColour_ = 0, loadColour_ = 0, palletColour_ = 0;
  float x1_ = 0, x2_ = 0, x3_ = 0, x4_ = 0;
  float y_ = 0;  // the top of the current beam
};

void SectionDrawing::Draw() {
  Step([&] {
    float width = F(2 * Par(BeamLength(1)));
    float height = F(Par(AreaHeight));
    SetUpPicture(width, height);
    yF_ = F(frame_.OriginY + static_cast<double>(frame_.DrawHeight));
  });
  Step([&] {
    if (Checked(ViewOption::Grid)) {
      frame_.DrawGrid(F(2 * Par(BeamLength(1)) * s_), frame_.DrawHeight, F(Par(GridSizeY)), F(Par(GridSizeZ)));
    }
  });
  Step([&] {
    threeD_ = Checked(ViewOption::ThreeDMode);
    dx_ = F(Par(LoadDepth) * s_ * 0.3);
    dy_ = F(Par(LoadDepth) * s_ * 0.1);
    ph_ = F(Par(PalletHeight) * s_);
    rackColour_ = ColourOf(RackColour);
    loadColour_ = ColourOf(LoadColour);
    palletColour_ = ColourOf(PalletColour);
  });
  Step([&] {
    // With the title block the bay keeps to the left margin; otherwise it is centred with room
    // for the vertical dimensions.
    const double outerWidth = Pic().Width();
    if (Checked(ViewOption::TitleBlock)) {
      x1_ = F(outerWidth / 30);
    } else {
      const double th = Pic().TextHeight("X");
      x1_ = F((outerWidth - Par(BeamLength(1)) * s_ - th * Res(LoadsHigh)) / 2);
    }
    x2_ = F(x1_ + Par(FrameWidth) * s_);
    x3_ = F(x2_ + Par(BeamLength(1)) * s_);
    x4_ = F(x3_ + Par(FrameWidth) * s_);
  });
  Step([&] { DrawEndFrame(x1_, x2_, yF_, F(yF_ - Par(FrameHeight) * s_)); });
  Step([&] { y_ = Par(FirstBeamHeight) > 0 ? F(yF_ - Par(FirstBeamHeight) * s_) : yF_; });
  const double levels = Res(LoadsHigh);
  for (int k = 1; k <= levels; ++k) Step([&] { Level(k); });
  Step([&] { DrawEndFrame(x3_, x4_, yF_, F(yF_ - Par(FrameHeight) * s_)); });
  if (Checked(ViewOption::Dimensions)) Dimensions();
  Finish();
}

// Level k: its beam (none under loads standing on the floor), its loads with their pallets,
// and the top of the next beam one load height, the lift-off space and one beam height higher.
void SectionDrawing::Level(int k) {
  const int L = k < 21 ? k : 0;
  const double loadHeight = LevelLoadHeight(L);
  const double beamHeight = Par(BeamHeight) * s_;
  if (yF_ > y_) {
    Fill(x2_, F(y_ + beamHeight), x3_, y_, rackColour_);
    if (threeD_) Fill(F(x2_ + dx_), F(y_ + beamHeight - dy_), F(x3_ + dx_), F(y_ - dy_), rackColour_);
  }
  if (Checked(ViewOption::PalletOutlines)) {
    const float y = y_;
    const float yT = F(y - loadHeight * s_);
    const double clearance = Res(LoadClearance(1)) * s_;
    const double loadWidth = Par(LoadWidth) * s_;
    const double loads = Res(LoadsPerBeam(1));
    const auto oneByOne = [&] {
      float x = x2_;
      for (int j = 1; j <= loads; ++j) {
        x = F(x + clearance);
        const float xa = x;
        const float xb = F(xa + loadWidth);
        Box(xa, y, xb, yT, loadColour_, kBlack);
        Box(xa, y, xb, F(y - ph_), palletColour_, kBlack);
        if (threeD_) {
          DrawPolygon(Pic(), xb, F(y - ph_), F(xb + dx_), F(y - ph_ - dy_), F(xb + dx_), F(yT - dy_), xb, yT,
                      loadColour_, kBlack);
          DrawPolygon(Pic(), xb, y, F(xb + dx_), F(y - dy_), F(xb + dx_), F(y - dy_ - ph_), xb, F(y - ph_),
                      palletColour_, kBlack);
          DrawPolygon(Pic(), xa, yT, xb, yT, F(xb + dx_), F(yT - dy_), F(xa + dx_), F(yT - dy_), loadColour_, kBlack);
        }
        x = F(x + loadWidth);
      }
    };
    if (loads < 1) {
      oneByOne();
    } else {
      frame_.DrawRepeated(clearance + loadWidth, Axis::X, oneByOne, [&] {
        // Loads closer than a pixel would be drawn one over another: one load over them all.
        const float xa = F(x2_ + clearance);
        const float xb = F(x2_ + plat::Int(loads) * (clearance + loadWidth));
        Box(xa, y, xb, yT, loadColour_, kBlack);
        Box(xa, y, xb, F(y - ph_), palletColour_, kBlack);
      });
    }
  }
  y_ = F(y_ - loadHeight * s_);
  y_ = F(y_ - Par(LiftOff) * s_);
  y_ = F(y_ - Par(BeamHeight) * s_);
}

// An end frame from xl to xr between the floor yb and its top yt; in 3D mode with its back
// upright and the bracing on its side face.
void SectionDrawing::DrawEndFrame(float xl, float xr, float yb, float yt) {
  Fill(xl, yb, xr, yt, rackColour_);
  if (!threeD_) return;
  Fill(F(xl + dx_), F(yb - dy_), F(xr + dx_), F(yt - dy_), rackColour_);
  const double T = kBraceDepth * s_;
  const double P = kBracePitch * s_;
  const float frameHeight = F(Par(FrameHeight));
  bool toggle = false;
  for (float h = F(kFirstBrace); h <= frameHeight; h = F(h + kBracePitch)) {
    const double yh = yb - h * s_;  // the brace's lower edge at the front
    DrawPolygon(Pic(), xr, F(yh), F(xr + dx_), F(yh - dy_), F(xr + dx_), F(yh - dy_ - T), xr, F(yh - T), rackColour_,
                rackColour_);
    toggle = !toggle;
    float x[4], y[4];
    if (toggle) {
      // Rising from the front to the back.
      x[0] = xr, y[0] = F(yh - T);
      x[1] = F(xr + dx_), y[1] = F(yh - dy_ - P);
      x[2] = F(xr + dx_), y[2] = F(yh - dy_ - P - T);
      x[3] = xr, y[3] = F(yh - 2 * T);
    } else {
      x[0] = F(xr + dx_), y[0] = F(yh - dy_);
      x[1] = xr, y[1] = F(yh - P);
      x[2] = xr, y[2] = F(yh - P - T);
      x[3] = F(xr + dx_), y[3] = F(yh - dy_ - T);
    }
    // A diagonal that would reach the top of the frame is left out.
    if (y[2] > yt && y[3] > yt) {
      DrawPolygon(Pic(), x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], rackColour_, rackColour_);
    }
  }
  DrawPolygon(Pic(), xr, F(yt + T), F(xr + dx_), F(yt + T - dy_), F(xr + dx_), F(yt - dy_), xr, yt, rackColour_,
              rackColour_);
}

void SectionDrawing::Dimensions() {
  const bool pallets = Checked(ViewOption::PalletOutlines);
  const double fw = Par(FrameWidth);
  Step([&] {
    frame_.DrawDimensionLine(x1_, x2_, yF_, fw, 0, 1);
    frame_.DrawDimensionLine(x3_, x4_, yF_, fw, 0, 1);
  });
  Step([&] {
    if (!pallets) return;
    const double lc = Res(LoadClearance(1));
    const double lw = Par(LoadWidth);
    const double loads = Res(LoadsPerBeam(1));
    // Loads closer than a pixel get no dimensions of their own; the beam's dimension follows.
    frame_.DrawRepeated(
        (lc + lw) * s_, Axis::X,
        [&] {
          float x = x2_;
          for (int j = 1; j <= loads; ++j) {
            frame_.DrawDimensionLine(x, F(x + lc * s_), yF_, lc, 0, 1);
            x = F(x + lc * s_);
            frame_.DrawDimensionLine(x, F(x + lw * s_), yF_, lw, 0, 1);
            x = F(x + lw * s_);
          }
          frame_.DrawDimensionLine(x, F(x + lc * s_), yF_, lc, 0, 1);
        },
        [] {});
  });
  Step([&] { frame_.DrawDimensionLine(x1_, x4_, yF_, 2 * fw + Par(BeamLength(1)), 0, 2); });

  // Upwards at the right of the bay, each one a text height further out.
  const float xv = threeD_ ? F(x4_ + dx_) : x4_;
  int16_t tier = 0;
  // Each vertical dimension stands one tier further out than the one before it.
  const auto upwards = [&](float to, double value) {
    frame_.DrawDimensionLine(yF_, to, xv, value, -1, static_cast<int16_t>(tier + 1));
    ++tier;
  };
  const double fbh = Par(FirstBeamHeight);
  const double levels = Res(LoadsHigh);
  Step([&] {
    if (fbh > 0) upwards(F(yF_ - fbh * s_), fbh);
  });
  float y = F(yF_ - fbh * s_);
  for (int k = 1; k <= levels - 1; ++k) {
    Step([&] {
      const int L = k < 21 ? k : 0;
      const float top = F(y - (LevelLoadHeight(L) + Par(LiftOff) + Par(BeamHeight)) * s_);
      upwards(top, (static_cast<double>(yF_) - top) / s_);
      y = top;
    });
  }
  Step([&] { upwards(F(yF_ - Par(FrameHeight) * s_), Par(FrameHeight)); });
  Step([&] {
    if (!pallets) return;
    double stack = fbh;
    for (int k = 1; k <= levels; ++k) {
      stack += LevelLoadHeight(k < 21 ? k : 0);
      if (k < levels) stack += Par(LiftOff) + Par(BeamHeight);
    }
    upwards(F(yF_ - stack * s_), stack);
  });
  Step([&] { upwards(frame_.OriginY, Par(AreaHeight)); });
}

}  // namespace

void ReDrawSectionView(ProjectView& view, bool& Printit) {
  SectionDrawing drawing(view, Printit);
  drawing.Run([&] { drawing.Draw(); });
}

}  // namespace bym
