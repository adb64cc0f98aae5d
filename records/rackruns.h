#pragma once
// How a rack row is parted along the area's width: the intermediate cross aisles cut it into
// runs of bays. The layout lays the runs out and the parameters editor checks that the width
// holds them, so both count them here, and the width the runs need at the least is worked out
// here once for the editor and for every project opened or turned.
#include <cstdint>

#include "records/projectrecord.h"

namespace bym {

// The runs of bays in each rack row of an area with `crossAisleCount` intermediate cross aisles
// `crossAisleWidth` wide: one more than the cross aisles when there is at least one and it has a
// width, else one (a cross aisle of no width parts nothing). The count is rounded to a whole
// number, halves to even; raises error 6 when it does not fit 16 bits.
int16_t RunCount(double crossAisleCount, double crossAisleWidth);

// The cross aisles of one orientation of the area. Single precision, as the editor's boxes read.
struct CrossAisleSet {
  float first = 0;
  float last = 0;
  float count = 0;  // the intermediate ones
  float width = 0;  // of each intermediate one
};

// The width the cross aisles take across the area: the first, the last and the intermediate ones.
float CrossAislesWidth(const CrossAisleSet& aisles);

// The least area width that holds the rack rows: the cross aisles, and in each run one bay (a
// beam of `beamLength` between two frames `frameWidth` wide). The layout puts at least one bay
// in every run wherever it ends, so in a narrower area the last runs stand beyond the wall.
float LeastRowWidth(const CrossAisleSet& aisles, float frameWidth, float beamLength);

// How the rack rows of the orientation laid out (Params(AreaRotated)) fit the area's width.
struct RowFit {
  bool fits = true;
  int16_t runs = 1;
  float needed = 0;     // LeastRowWidth, in metres
  float areaWidth = 0;  // in metres
};

// Raises error 9 for an orientation other than 0 and 1, as the layout does.
RowFit RowFitOf(const ProjectRecord& record);

}  // namespace bym
