// The front view: an elevation of one rack row seen from its aisle, along the width of the area
// from its left end to its right end and from the floor up to the clear height, with the runs
// of bays between the cross aisles, the extra bays, the building columns, the unused width and
// the floor rails of a rail-guided project.
//
// Along the width it draws the layout the engine counted: the bays of each run and the extra
// bays after the last run are the engine's counts (Results(BayCounts)), so the elevation, the
// plan, the dimension lines, the rails and the bill of materials agree. Working the bays out again
// by a rule of the view's own could draw fewer bays than were counted and dimensioned.
//
// Nothing is drawn past the right end of the area: the engine gives every run at least one bay,
// so in an area too narrow for its cross aisles and runs the counted racking reaches beyond it.
// There the view draws the whole bays that fit (a run whose first upright does not fit is left
// out, with every section after it); the dimension chain follows what is drawn and closes with
// the width left to the end of the area, and the rails go under the drawn racking only.
#include <array>
#include <cmath>
#include <vector>

#include "project/columnlines.h"
#include "views/drawing/viewdrawing.h"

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
  // The whole bays of `count` of beam length b that fit between `start` and the area's right end
  // with their uprights: `count` when the section fits, -1 when not even its first upright does.
  int FittingBays(double start, int b, int count) const;
  // A section's length in metres with `bays` bays (its full length when all of them).
  float DrawnLength(int type, int bays) const;
  // The bays drawn in run i (from 0); -1 for a run not drawn at all.
  int RunBays(int i) const { return i >= 0 && static_cast<size_t>(i) < runBays_.size() ? runBays_[static_cast<size_t>(i)] : -1; }
  void Section(int type, double start, int drawn);
  void Dimensions();
  void Rails();
  // Where the last run ends, metres from the left end of the area.
  double LastRunEnd() const {
    return runCount_ * static_cast<double>(sectionLength_[0]) + firstCrossAisle_ +
           (runCount_ - 1) * crossAisleWidth_;
  }

  float areaWidth_ = 0, areaHeight_ = 0;
  // The right end of the area, metres, with room for the rounding of the positions summed up to
  // it (a layout that ends at the area's end must keep its last bay).
  double rightEnd_ = 0;
  // The bays drawn in each run and in each block of extra bays (-1: none, not even an upright).
  std::vector<int> runBays_;
  std::array<int, 4> extraBays_{};
  bool cut_ = false;  // something counted did not fit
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
  for (int i = 0; i <= runCount_ - 1 && RunBays(i) >= 0; ++i) {
    Step([&] { Section(0, i * static_cast<double>(sectionLength_[0]) + firstCrossAisle_ + i * crossAisleWidth_, RunBays(i)); });
  }
  Step([&] {
    // Each block of extra bays shares the upright that closes the racking before it.
    double s = LastRunEnd();
    for (int t = 1; t <= 3; ++t) {
      if (bays_[t] > 0) {
        s -= Par(FrameWidth);
        Section(t, s, extraBays_[t]);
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
  // A count below 0 (an area narrower than its cross aisles) draws as no bay.
  bays_[0] = std::max<int16_t>(0, WholeCount(Res(BayCounts(0))));
  sectionLength_[0] = plat::CSng(bays_[0] * Par(BeamLength(1)) + (bays_[0] + 1) * frameWidth);
  for (int t = 1; t <= 3; ++t) {
    bays_[t] = std::max<int16_t>(0, WholeCount(Res(BayCounts(t))));
    sectionLength_[t] = plat::CSng(bays_[t] * Par(BeamLength(t)) + (bays_[t] + 1) * frameWidth);
    loadsPerBeam_[t] = plat::CInt(plat::Fix(plat::Divide(Par(BeamLength(t)), Par(LoadWidth))));
    loadGap_[t] = plat::CSng(
        plat::Divide(Par(BeamLength(t)) - loadsPerBeam_[t] * Par(LoadWidth), loadsPerBeam_[t] + 1.0));
  }
  // What of the counted racking fits in the area: every run up to the first that does not fit
  // whole, and the extra bays only after whole runs.
  rightEnd_ = areaWidth_ + 1e-4 + 1e-6 * std::fabs(areaWidth_);
  cut_ = false;
  runBays_.assign(static_cast<size_t>(std::max<int>(runCount_, 0)), -1);
  for (int i = 0; i < runCount_ && !cut_; ++i) {
    const double start = i * static_cast<double>(sectionLength_[0]) + firstCrossAisle_ + i * crossAisleWidth_;
    runBays_[static_cast<size_t>(i)] = FittingBays(start, 1, bays_[0]);
    cut_ = runBays_[static_cast<size_t>(i)] < bays_[0];
  }
  double s = LastRunEnd();
  for (int t = 1; t <= 3; ++t) {
    extraBays_[t] = -1;
    if (bays_[t] <= 0 || cut_) continue;
    s -= frameWidth;
    extraBays_[t] = FittingBays(s, t, bays_[t]);
    cut_ = extraBays_[t] < bays_[t];
    s += sectionLength_[t];
  }
  levels_ = WholeCount(Res(LoadsHigh));
  palletDepth_ = plat::CSng(Par(PalletHeight) * s_);
  rackColour_ = ColourOf(RackColour);
  loadColour_ = ColourOf(LoadColour);
  palletColour_ = ColourOf(PalletColour);
  columnColour_ = ColourOf(ColumnColour);
}

int FrontDrawing::FittingBays(double start, int b, int count) const {
  const double frame = Par(FrameWidth);
  const double pitch = Par(BeamLength(b)) + frame;
  if (start + count * pitch + frame <= rightEnd_) return count;
  if (start + frame > rightEnd_) return -1;
  if (!(pitch > 0)) return count;  // bays without length never reach further
  return static_cast<int>(std::clamp(std::floor((rightEnd_ - start - frame) / pitch), 0.0, static_cast<double>(count)));
}

float FrontDrawing::DrawnLength(int type, int bays) const {
  if (bays == bays_[type]) return sectionLength_[type];
  return plat::CSng(bays * Par(BeamLength(type == 0 ? 1 : type)) + (bays + 1) * Par(FrameWidth));
}

// One run of bays (type 0) or the block of extra bays of beam length t, `start` metres from the
// left end of the area: upright, beams of every level with their loads, and the next upright;
// only the first `drawn` bays, those that fit in the area.
void FrontDrawing::Section(int type, double start, int drawn) {
  if (!Checked(ViewOption::RackSections) || drawn < 0) return;
  const int b = type == 0 ? 1 : type;
  const float beam = plat::CSng(Par(BeamLength(b)) * s_);
  const float post = plat::CSng(Par(FrameWidth) * s_);
  const float beamHeight = plat::CSng(Par(BeamHeight) * s_);
  const bool pallets = Checked(ViewOption::PalletOutlines);
  float x = X(start);
  float xb = plat::CSng(x + post);
  for (int bay = 1; bay <= drawn; ++bay) {
    Fill(x, AtHeight(0), xb, AtHeight(Par(FrameHeight)), rackColour_);
    float y = AtHeight(Par(FirstBeamHeight));
    for (int n = 1; n <= levels_; ++n) {
      const double h = LevelLoadHeight(n);
      // With a first beam height of 0 the first loads stand on the floor without a beam.
      if (Par(FirstBeamHeight) > 0 || n > 1) {
        Fill(xb, y, plat::CSng(xb + beam), plat::CSng(y + beamHeight), rackColour_);
      }
      if (pallets && loadsPerBeam_[b] > 0) {
        const double pitch = (static_cast<double>(loadGap_[b]) + Par(LoadWidth)) * s_;
        frame_.DrawRepeated(
            pitch, Axis::X,
            [&] {
              for (int j = 1; j <= loadsPerBeam_[b]; ++j) {
                const float left =
                    plat::CSng(xb + (j * static_cast<double>(loadGap_[b]) + (j - 1) * Par(LoadWidth)) * s_);
                const float right = plat::CSng(left + Par(LoadWidth) * s_);
                Box(left, y, right, plat::CSng(y - h * s_), loadColour_, kBlack);
                Box(left, plat::CSng(y - palletDepth_), right, y, palletColour_, kBlack);
              }
            },
            // Loads closer than a pixel would be drawn one over another: one load and one pallet
            // over them all.
            [&] {
              const float left = plat::CSng(xb + loadGap_[b] * s_);
              const float right = plat::CSng(left + loadsPerBeam_[b] * pitch - loadGap_[b] * s_);
              Box(left, y, right, plat::CSng(y - h * s_), loadColour_, kBlack);
              Box(left, plat::CSng(y - palletDepth_), right, y, palletColour_, kBlack);
            });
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
  // The chain along the floor, x in picture units and m in metres: what is drawn, then the width
  // left to the end of the area. It stops at the first piece that does not fit.
  bool stopped = firstCrossAisle_ > rightEnd_;
  Step([&] {
    if (firstCrossAisle_ > 0 && !stopped) frame_.DrawDimensionLine(frame_.OriginX, X(firstCrossAisle_), floor, firstCrossAisle_, 0, 1);
  });
  float x = X(firstCrossAisle_);
  double m = firstCrossAisle_;
  const int16_t runs = WholeCount(Res(RunsPerRow));
  for (int r = 1; r <= runs && !stopped; ++r) {
    const int drawn = RunBays(r - 1);
    if (drawn < 0) break;
    Step([&] {
      const float length = DrawnLength(0, drawn);
      const float runEnd = plat::CSng(x + length * s_);
      frame_.DrawDimensionLine(x, runEnd, floor, length, 0, 1);
      x = runEnd;
      m += length;
    });
    if (drawn < bays_[0]) break;
    Step([&] {
      if (r >= runs) return;
      if (m + crossAisleWidth_ > rightEnd_) {
        stopped = true;
        return;
      }
      const float aisleEnd = plat::CSng(x + crossAisleWidth_ * s_);
      frame_.DrawDimensionLine(x, aisleEnd, floor, crossAisleWidth_, 0, 1);
      x = aisleEnd;
      m += crossAisleWidth_;
    });
  }
  Step([&] {
    if (stopped) return;
    const float lastRunEnd = x;
    double extra = 0;
    for (int t = 1; t <= 3; ++t) {
      if (bays_[t] > 0 && extraBays_[t] > 0) {
        x = plat::CSng(x - Par(FrameWidth) * s_ + DrawnLength(t, extraBays_[t]) * s_);
        extra += extraBays_[t] * (Par(BeamLength(t)) + Par(FrameWidth));
      }
    }
    if (extra > 0) frame_.DrawDimensionLine(lastRunEnd, x, floor, extra, 0, 1);
    m += extra;
  });
  Step([&] {
    double last = lastCrossAisle_ + Res(UnusedWidth);
    // Racking cut short, or reaching into the last cross aisle: the width left to the end.
    if (cut_ || stopped || m + last > rightEnd_) {
      last = std::max(0.0, areaWidth_ - m);
      if (last > 0) frame_.DrawDimensionLine(x, frame_.OriginX + drawingWidth_, floor, last, 0, 1);
      return;
    }
    if (last > 0) frame_.DrawDimensionLine(x, plat::CSng(x + last * s_), floor, last, 0, 1);
  });
  Step([&] {
    frame_.DrawDimensionLine(floor, frame_.OriginY, frame_.OriginX + drawingWidth_, Par(AreaHeight), -1, 2);
  });
}

// Black bars 5 in high on the floor under each run, reaching 42 in beyond both of its ends and
// cut at the ends of the area, and one under the extra bays; under the drawn racking only.
void FrontDrawing::Rails() {
  const float overrun = plat::CSng(42 * kMetresPerInch * s_);
  const float railTop = AtHeight(5 * kMetresPerInch);
  const float areaEnd = frame_.OriginX + drawingWidth_;
  float x = X(firstCrossAisle_);
  float lastRunEnd = x;
  const int16_t runs = WholeCount(Res(RunsPerRow));
  bool whole = true;
  for (int r = 1; r <= runs && whole; ++r) {
    const int drawn = RunBays(r - 1);
    if (drawn < 0) return;
    whole = drawn == bays_[0];
    Step([&] {
      float left = plat::CSng(x - overrun);
      if (left < frame_.OriginX) left = frame_.OriginX;
      const float runEnd = plat::CSng(x + DrawnLength(0, drawn) * s_);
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
      if (bays_[t] > 0 && extraBays_[t] > 0) extra += extraBays_[t] * (Par(BeamLength(t)) + Par(FrameWidth));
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
