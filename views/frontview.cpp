// The front view: an elevation of one rack row seen from its aisle, along the width of the area
// from its left end to its right end and from the floor up to the clear height, with the runs
// of bays between the cross aisles, the extra bays, the building columns, the unused width and
// the floor rails of a rail-guided project.
//
// Along the width it draws the layout the engine counted: the bays of each run and the extra
// bays after the last run are the engine's counts (Results(BayCounts)), so the elevation, the
// plan, the dimension lines, the rails and the bill of materials agree. Working the bays out
// again here by a rule of its own (no bay at all in a run narrower than one bay pitch, at most
// one extra bay of each beam length and only where a second frame width still fitted) could
// draw fewer bays than the layout counts and dimensions.
#include <array>

#include "project/columnlines.h"
#include "views/viewdrawing.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using plat::kMetresPerInch;

class FrontDrawing : public ViewDrawing {
public:
  FrontDrawing(ProjectView& view, bool& printit) : ViewDrawing(view, printit, "frmProject - RedrawFrontView") {}

  void Draw();

private:

  void WorkingValues();
  void Section(int type, double start);
  void Dimensions();
  void Rails();
  // Where the last run ends, metres from the left end of the area.
  double LastRunEnd() const {
    return runCount_ * static_cast<double>(sectionLength_[0]) + firstCrossAisle_ +
           (runCount_ - 1) * crossAisleWidth_;
  }

  float areaWidth_ = 0, areaHeight_ = 0;
  float drawingWidth_ = 0;
  int r_ = 0;
  double firstCrossAisle_ = 0, lastCrossAisle_ = 0, crossAisleWidth_ = 0;
  int16_t runCount_ = 1;
  // Bays in each section: [0] per run, [t] the extra bays of beam length t.
  std::array<int16_t, 4> bays_{};
  std::array<float, 4> sectionLength_{};
  std::array<int16_t, 4> loadsPerBeam_{};
  std::array<float, 4> loadGap_{};
  int16_t levels_ = 0;
  float palletDepth_ = 0;
  int32_t rackColour_ = 0, loadColour_ = 0, palletColour_ = 0, columnColour_ = 0;
};

void FrontDrawing::Draw() {
  Step([&] {
    areaWidth_ = plat::CSng(Par(AreaWidth));
    areaHeight_ = plat::CSng(Par(AreaHeight));
    SetUpPicture(areaWidth_, areaHeight_);
    drawingWidth_ = plat::CSng(areaWidth_ * s_);
  });
  Step([&] {
    if (Checked(ViewOption::Grid)) frame_.DrawGrid(drawingWidth_, frame_.DrawHeight, Par(GridSizeX), Par(GridSizeZ));
  });
  Step([&] { WorkingValues(); });
  Step([&] {
    Box(frame_.OriginX, frame_.OriginY, frame_.OriginX + drawingWidth_, AtHeight(0), kWhite, kGreen, kGrownOutlineBox);
  });
  if (Checked(ViewOption::BuildingColumns)) {
    // Columns are not clipped: the first may start left of the area, the last reach past it.
    const double spacing = Par(ColumnSpacingX) * s_;
    const float first = X(Par(FirstColumnX) - Par(ColumnSizeX) / 2);
    for (const float x : WalkColumnLines(first, spacing, frame_.OriginX + drawingWidth_).lines) {
      Step([&] { Fill(x, AtHeight(0), plat::CSng(x + Par(ColumnSizeX) * s_), frame_.OriginY, columnColour_); });
    }
  }
  for (int i = 0; i <= runCount_ - 1; ++i) {
    Step([&] {
      Section(0, i * static_cast<double>(sectionLength_[0]) + firstCrossAisle_ + i * crossAisleWidth_);
    });
  }
  Step([&] {
    // Each block of extra bays shares the upright that closes the racking before it.
    double s = LastRunEnd();
    for (int t = 1; t <= 3; ++t) {
      if (bays_[t] > 0) {
        s -= Par(FrameWidth);
        Section(t, s);
        s += sectionLength_[t];
      }
    }
  });
  Step([&] {
    if (Res(UnusedWidth) > 0 && Checked(ViewOption::UnusedSpace)) {
      Fill(plat::CSng(frame_.OriginX + drawingWidth_ - Res(UnusedWidth) * s_), frame_.OriginY,
           frame_.OriginX + drawingWidth_, AtHeight(0), kRed);
    }
  });
  if (Checked(ViewOption::Dimensions)) Dimensions();
  if (rec_.GuidanceType == 1) Rails();
  Finish();
}

void FrontDrawing::WorkingValues() {
  r_ = rec_.Orientation();
  firstCrossAisle_ = Par(FirstCrossAisle(r_));
  lastCrossAisle_ = Par(LastCrossAisle(r_));
  crossAisleWidth_ = Par(CrossAisleWidth(r_));
  runCount_ = 1;
  if (Par(CrossAisleCount(r_)) >= 1 && crossAisleWidth_ > 0) runCount_ = plat::CInt(Par(CrossAisleCount(r_)) + 1);
  const double frameWidth = Par(FrameWidth);
  bays_[0] = WholeCount(Res(BayCounts(0)));
  sectionLength_[0] = plat::CSng(bays_[0] * Par(BeamLength(1)) + (bays_[0] + 1) * frameWidth);
  for (int t = 1; t <= 3; ++t) {
    bays_[t] = WholeCount(Res(BayCounts(t)));
    sectionLength_[t] = plat::CSng(bays_[t] * Par(BeamLength(t)) + (bays_[t] + 1) * frameWidth);
    loadsPerBeam_[t] = plat::CInt(plat::Fix(plat::Divide(Par(BeamLength(t)), Par(LoadWidth))));
    loadGap_[t] = plat::CSng(
        plat::Divide(Par(BeamLength(t)) - loadsPerBeam_[t] * Par(LoadWidth), loadsPerBeam_[t] + 1.0));
  }
  levels_ = WholeCount(Res(LoadsHigh));
  palletDepth_ = plat::CSng(Par(PalletHeight) * s_);
  rackColour_ = ColourOf(RackColour);
  loadColour_ = ColourOf(LoadColour);
  palletColour_ = ColourOf(PalletColour);
  columnColour_ = ColourOf(ColumnColour);
}

// One run of bays (type 0) or the block of extra bays of beam length t, `start` metres from the
// left end of the area: upright, beams of every level with their loads, and the next upright.
void FrontDrawing::Section(int type, double start) {
  if (!Checked(ViewOption::RackSections)) return;
  const int b = type == 0 ? 1 : type;
  const float beam = plat::CSng(Par(BeamLength(b)) * s_);
  const float post = plat::CSng(Par(FrameWidth) * s_);
  const float beamHeight = plat::CSng(Par(BeamHeight) * s_);
  const bool pallets = Checked(ViewOption::PalletOutlines);
  float x = X(start);
  float xb = plat::CSng(x + post);
  for (int bay = 1; bay <= bays_[type]; ++bay) {
    Fill(x, AtHeight(0), xb, AtHeight(Par(FrameHeight)), rackColour_);
    float y = AtHeight(Par(FirstBeamHeight));
    for (int n = 1; n <= levels_; ++n) {
      const double h = LevelLoadHeight(n);
      // With a first beam height of 0 the first loads stand on the floor without a beam.
      if (Par(FirstBeamHeight) > 0 || n > 1) {
        Fill(xb, y, plat::CSng(xb + beam), plat::CSng(y + beamHeight), rackColour_);
      }
      if (pallets) {
        for (int j = 1; j <= loadsPerBeam_[b]; ++j) {
          const float left =
              plat::CSng(xb + (j * static_cast<double>(loadGap_[b]) + (j - 1) * Par(LoadWidth)) * s_);
          const float right = plat::CSng(left + Par(LoadWidth) * s_);
          Box(left, y, right, plat::CSng(y - h * s_), loadColour_, kBlack);
          Box(left, plat::CSng(y - palletDepth_), right, y, palletColour_, kBlack);
        }
      }
      // The next beam's top: one load height, the lift-off space and one beam height higher.
      y = plat::CSng(y - h * s_ - Par(LiftOff) * s_ - Par(BeamHeight) * s_);
    }
    x = plat::CSng(xb + beam);
    xb = plat::CSng(x + post);
  }
  Fill(x, AtHeight(0), xb, AtHeight(Par(FrameHeight)), rackColour_);
}

void FrontDrawing::Dimensions() {
  const float floor = AtHeight(0);
  Step([&] { frame_.DrawDimensionLine(frame_.OriginX, frame_.OriginX + drawingWidth_, floor, Par(AreaWidth), 0, 2); });
  Step([&] {
    if (firstCrossAisle_ > 0) frame_.DrawDimensionLine(frame_.OriginX, X(firstCrossAisle_), floor, firstCrossAisle_, 0, 1);
  });
  float x = X(firstCrossAisle_);
  const int16_t runs = WholeCount(Res(RunsPerRow));
  for (int r = 1; r <= runs; ++r) {
    Step([&] {
      const float runEnd = plat::CSng(x + sectionLength_[0] * s_);
      frame_.DrawDimensionLine(x, runEnd, floor, sectionLength_[0], 0, 1);
      x = runEnd;
    });
    Step([&] {
      if (r >= runs) return;
      const float aisleEnd = plat::CSng(x + crossAisleWidth_ * s_);
      frame_.DrawDimensionLine(x, aisleEnd, floor, crossAisleWidth_, 0, 1);
      x = aisleEnd;
    });
  }
  Step([&] {
    const float lastRunEnd = x;
    double extra = 0;
    for (int t = 1; t <= 3; ++t) {
      if (bays_[t] > 0) {
        x = plat::CSng(x - Par(FrameWidth) * s_ + sectionLength_[t] * s_);
        extra += bays_[t] * (Par(BeamLength(t)) + Par(FrameWidth));
      }
    }
    if (extra > 0) frame_.DrawDimensionLine(lastRunEnd, x, floor, extra, 0, 1);
  });
  Step([&] {
    const double last = lastCrossAisle_ + Res(UnusedWidth);
    if (last > 0) frame_.DrawDimensionLine(x, plat::CSng(x + last * s_), floor, last, 0, 1);
  });
  Step([&] {
    frame_.DrawDimensionLine(floor, frame_.OriginY, frame_.OriginX + drawingWidth_, Par(AreaHeight), -1, 2);
  });
}

// Black bars 5 in high on the floor under each run, reaching 42 in beyond both of its ends and
// cut at the ends of the area, and one under the extra bays.
void FrontDrawing::Rails() {
  const float overrun = plat::CSng(42 * kMetresPerInch * s_);
  const float railTop = AtHeight(5 * kMetresPerInch);
  const float areaEnd = frame_.OriginX + drawingWidth_;
  float x = X(firstCrossAisle_);
  float lastRunEnd = x;
  const int16_t runs = WholeCount(Res(RunsPerRow));
  for (int r = 1; r <= runs; ++r) {
    Step([&] {
      float left = plat::CSng(x - overrun);
      if (left < frame_.OriginX) left = frame_.OriginX;
      const float runEnd = plat::CSng(x + sectionLength_[0] * s_);
      float right = plat::CSng(runEnd + overrun);
      if (right > areaEnd) right = areaEnd;
      Fill(left, railTop, right, AtHeight(0), kBlack);
      lastRunEnd = runEnd;
      x = plat::CSng(runEnd + crossAisleWidth_ * s_);
    });
  }
  Step([&] {
    double extra = 0;
    for (int t = 1; t <= 3; ++t) {
      if (bays_[t] > 0) extra += bays_[t] * (Par(BeamLength(t)) + Par(FrameWidth));
    }
    if (extra > 0) {
      float right = plat::CSng(lastRunEnd + extra * s_ + overrun);
      if (right > areaEnd) right = areaEnd;
      Fill(lastRunEnd, railTop, right, AtHeight(0), kBlack);
    }
  });
}

}  // namespace

void RedrawFrontView(ProjectView& view, bool& Printit) {
  FrontDrawing drawing(view, Printit);
  drawing.Run([&] { drawing.Draw(); });
}

}  // namespace bym
