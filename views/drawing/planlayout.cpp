/*
 * Derives lengths along the area width from a project record: Of copies the cross-aisle values for
 * the record's orientation, the frame width, beam lengths and bay counts, and works out the
 * section widths, which RunStart, RackingEnd and ExtraBaysLength then use to place the racking.
 */
#include "views/drawing/planlayout.h"

#include "platform/runtime/numbers.h"
#include "views/drawing/viewdrawing.h"

namespace bym {

using namespace ParamIndex;
using namespace ResultIndex;

PlanWidthLayout PlanWidthLayout::Of(const ProjectRecord& record) {
  PlanWidthLayout layout;
  const auto& p = record.Params;
  layout.r = record.Orientation();
  layout.firstCrossAisle = p[FirstCrossAisle(layout.r)];
  layout.lastCrossAisle = p[LastCrossAisle(layout.r)];
  layout.crossAisleWidth = p[CrossAisleWidth(layout.r)];
  layout.frameWidth = p[FrameWidth];
  for (int t = 1; t <= 3; ++t) layout.beamLength[t] = p[BeamLength(t)];
  layout.runs = WholeCount(record.Results[RunsPerRow]);
  for (int t = 0; t <= 3; ++t) layout.bays[t] = record.Results[BayCounts(t)];
  // With 3 bays, 2.7 m beams and 0.1 m frames, a run is 3 × 2.8 + 0.1 = 8.5 m.
  layout.SectionWidth[0] =
      plat::CSng(layout.bays[0] * (layout.beamLength[1] + layout.frameWidth) + layout.frameWidth);
  for (int t = 1; t <= 3; ++t) {
    layout.SectionWidth[t] =
        plat::CSng(layout.beamLength[t] * layout.bays[t] + (layout.bays[t] + 1) * layout.frameWidth);
  }
  return layout;
}

float PlanWidthLayout::RunStart(int run) const {
  // Run 1 starts at the first cross aisle; each later run moves on by one run and one cross aisle.
  return plat::CSng(firstCrossAisle + (run - 1) * (static_cast<double>(SectionWidth[0]) + crossAisleWidth));
}

float PlanWidthLayout::RackingEnd(int run) const {
  double end = static_cast<double>(RunStart(run)) + SectionWidth[0];
  if (run == runs) {
    for (int t = 1; t <= 3; ++t) {
      // Less one frame width, since each block shares its first frame with the racking before it.
      if (bays[t] > 0) end += static_cast<double>(SectionWidth[t]) - frameWidth;
    }
  }
  return plat::CSng(end);
}

bool PlanWidthLayout::HasExtraBays() const { return bays[1] > 0 || bays[2] > 0 || bays[3] > 0; }

double PlanWidthLayout::ExtraBaysLength() const {
  double length = 0;
  for (int t = 1; t <= 3; ++t) {
    if (bays[t] > 0) length += bays[t] * (beamLength[t] + frameWidth);
  }
  return length;
}

}  // namespace bym
