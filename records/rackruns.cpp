#include "records/rackruns.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/runtime/numbers.h"

namespace bym {

namespace {

using plat::CSng;

// The most bays of one type a run takes, as the layout counts them (a 16-bit count).
constexpr int kMostBays = 32767;

}  // namespace

int16_t RunCount(double crossAisleCount, double crossAisleWidth) {
  if (crossAisleCount >= 1 && crossAisleWidth > 0) return plat::CInt(crossAisleCount + 1);
  return 1;
}

int16_t DrawnCrossAisles(const CrossAisleSet& aisles) {
  return static_cast<int16_t>(RunCount(aisles.count, aisles.width) - 1);
}

float CrossAislesWidth(const CrossAisleSet& aisles) {
  return aisles.first + aisles.last + aisles.width * static_cast<float>(DrawnCrossAisles(aisles));
}

RowWidthFigures RowWidthFiguresOf(const ProjectRecord& record) {
  using namespace ParamIndex;
  const int r = record.Orientation();
  auto par = [&](int index) { return static_cast<float>(record.Params[static_cast<size_t>(index)]); };
  RowWidthFigures figures;
  figures.aisles = {par(FirstCrossAisle(r)), par(LastCrossAisle(r)), par(CrossAisleCount(r)), par(CrossAisleWidth(r))};
  figures.areaWidth = par(AreaWidth);
  figures.frameWidth = par(FrameWidth);
  for (int t = 1; t <= 3; ++t) figures.beamLength[static_cast<size_t>(t)] = par(BeamLength(t));
  return figures;
}

RowFit RowFitOf(const RowWidthFigures& figures) {
  const CrossAisleSet& aisles = figures.aisles;
  const double frame = figures.frameWidth;
  const auto beam = [&](int t) { return static_cast<double>(figures.beamLength[static_cast<size_t>(t)]); };
  RowFit fit;
  fit.runs = RunCount(aisles.count, aisles.width);
  const int runs = fit.runs;
  const int between = runs - 1;  // the intermediate cross aisles drawn

  // The bays the layout puts in each run and after the runs, counted in single precision as it
  // counts them: the width less every cross aisle of the stored count, shared among the runs.
  float racked = CSng(static_cast<double>(figures.areaWidth) - aisles.first - aisles.last);
  racked = CSng(racked - static_cast<double>(aisles.count) * aisles.width);
  const float runWidth = CSng(static_cast<double>(racked) / runs);
  const float pitch = CSng(beam(1) + frame);
  double bays = pitch > 0 ? plat::Fix((runWidth - frame) / pitch) : 1;
  if (bays == 0) bays = 1;  // every run has at least one bay
  if (bays < 0) bays = 0;   // the layout refuses such an area and draws no bays
  bays = std::min<double>(bays, kMostBays);
  float leftover = CSng(racked - (bays * pitch + frame) * runs);
  std::array<int, 4> extra{};
  for (int t = 1; t <= 3; ++t) {
    while (beam(t) > 0 && CSng(beam(t) + frame) <= leftover && extra[static_cast<size_t>(t)] < kMostBays) {
      ++extra[static_cast<size_t>(t)];
      leftover = CSng(leftover - (beam(t) + frame));
    }
  }

  // Where the racks end, worked from those counts in double precision: the single-precision
  // figures add up as they do on paper, to well within the rounding they were stored with.
  const double runLength = bays * beam(1) + (bays + 1) * frame;
  double racksEnd = aisles.first + static_cast<double>(between) * aisles.width + runs * runLength;
  double magnitude = std::fabs(aisles.first) + between * std::fabs(aisles.width) +
                     runs * (bays * std::fabs(beam(1)) + (bays + 1) * std::fabs(frame));
  for (int t = 1; t <= 3; ++t) {
    racksEnd += extra[static_cast<size_t>(t)] * (beam(t) + frame);
    magnitude += extra[static_cast<size_t>(t)] * (std::fabs(beam(t)) + std::fabs(frame));
  }
  const double area = figures.areaWidth;
  const double last = aisles.last;
  magnitude += std::fabs(area) + std::fabs(last);
  // Each figure was rounded to single precision once when it was stored: a few times that
  // rounding over every figure added is the most that can part an exact fit from its sum.
  const double rounding = 2 * FLT_EPSILON * magnitude;

  fit.areaWidth = area;
  fit.lastCrossAisle = last;
  fit.racksEnd = racksEnd;
  fit.beyondTheWall = racksEnd - area > rounding;
  fit.fits = !fit.beyondTheWall && racksEnd - (area - last) <= rounding;
  fit.lastCrossAisleLeft = fit.fits ? last : std::max(0.0, area - racksEnd);
  // A misfit has one bay in each run, unless a stored count that is no whole number drew more
  // cross aisles than the width was shared among.
  const double named = fit.fits ? 1 : std::max(bays, 1.0);
  fit.baysPerRun = static_cast<int16_t>(named);
  fit.needed = aisles.first + last + static_cast<double>(between) * aisles.width +
               runs * (named * beam(1) + (named + 1) * frame);
  return fit;
}

RowFit RowFitOf(const ProjectRecord& record) { return RowFitOf(RowWidthFiguresOf(record)); }

}  // namespace bym
