#include "records/rackruns.h"

#include "platform/runtime/numbers.h"

namespace bym {

int16_t RunCount(double crossAisleCount, double crossAisleWidth) {
  if (crossAisleCount >= 1 && crossAisleWidth > 0) return plat::CInt(crossAisleCount + 1);
  return 1;
}

float CrossAislesWidth(const CrossAisleSet& aisles) { return aisles.first + aisles.last + aisles.width * aisles.count; }

float LeastRowWidth(const CrossAisleSet& aisles, float frameWidth, float beamLength) {
  const float runs = RunCount(aisles.count, aisles.width);
  return CrossAislesWidth(aisles) + runs * (2 * frameWidth + beamLength);
}

RowFit RowFitOf(const ProjectRecord& record) {
  using namespace ParamIndex;
  const int r = record.Orientation();
  auto par = [&](int index) { return static_cast<float>(record.Params[static_cast<size_t>(index)]); };
  const CrossAisleSet aisles{par(FirstCrossAisle(r)), par(LastCrossAisle(r)), par(CrossAisleCount(r)),
                             par(CrossAisleWidth(r))};
  RowFit fit;
  fit.runs = RunCount(aisles.count, aisles.width);
  fit.needed = LeastRowWidth(aisles, par(FrameWidth), par(BeamLength(1)));
  fit.areaWidth = par(AreaWidth);
  fit.fits = !(fit.needed > fit.areaWidth);
  return fit;
}

}  // namespace bym
