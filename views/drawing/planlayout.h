#pragma once
// The plan along the width of the area, as the layout engine counted it: runs of full bays
// between the cross aisles and, after the last run, the blocks of extra bays. The racking, the
// rail guidance and the dimension chain of the plan view all stand on these lengths (metres).
#include <array>
#include <cstdint>

#include "records/projectrecord.h"

namespace bym {

struct PlanWidthLayout {
  int r = 0;  // orientation element of the cross-aisle pairs
  double firstCrossAisle = 0, lastCrossAisle = 0, crossAisleWidth = 0;
  double frameWidth = 0;
  std::array<double, 4> beamLength{};  // 1 to 3
  int16_t runs = 0;                    // N, runs per row
  std::array<double, 4> bays{};        // BayCounts(0): per run; 1 to 3: extra bays after the last run
  // SectionWidth(0): one run with its frames; SectionWidth(t): the block of extra bays of beam
  // length t with its frames (one frame width when there is none).
  std::array<float, 4> SectionWidth{};

  static PlanWidthLayout Of(const ProjectRecord& record);

  // Run 1 to N: where its first frame stands.
  float RunStart(int run) const;
  // Where its racking ends: the run's last frame, and for the last run the last frame of its
  // extra bays (each block shares its first frame with the racking before it).
  float RackingEnd(int run) const;
  bool HasExtraBays() const;
  // The length the extra bays add to the last run.
  double ExtraBaysLength() const;
};

}  // namespace bym
