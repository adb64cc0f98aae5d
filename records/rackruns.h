#pragma once
// How a rack row is parted along the area's width: the intermediate cross aisles cut it into
// runs of bays. The layout lays the runs out and the parameters editor checks that the width
// holds them, so both count them here; and where the racks of the layout end along the width is
// worked out here once, for the editor and for every project opened or turned.
#include <array>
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
  float count = 0;  // the intermediate ones, as stored (a hand-made file may hold 4.61)
  float width = 0;  // of each intermediate one
};

// The intermediate cross aisles the layout draws: one between each two runs. A stored count
// that is no whole number is drawn as the runs make it (4.61 gives 6 runs, so 5 cross aisles).
int16_t DrawnCrossAisles(const CrossAisleSet& aisles);

// The width the cross aisles the layout draws take across the area: the first, the last and
// the intermediate ones.
float CrossAislesWidth(const CrossAisleSet& aisles);

// What decides how the rack rows of one orientation stand along the area's width, single
// precision as the editor's boxes read (so the editor and a stored project give the same answer).
struct RowWidthFigures {
  float areaWidth = 0;
  CrossAisleSet aisles;
  float frameWidth = 0;
  std::array<float, 4> beamLength{};  // of beam types 1 to 3; 0: the type is not used
};

// The figures of the orientation laid out (Params(AreaRotated)). Raises error 9 for an
// orientation other than 0 and 1, as the layout does.
RowWidthFigures RowWidthFiguresOf(const ProjectRecord& record);

// How the rack rows stand along the area's width, as the layout lays them out: the first cross
// aisle, the runs with the intermediate cross aisles between them, then the extra bays, and the
// racking ends where the last cross aisle begins. The layout puts at least one bay in every run
// wherever that ends, so in an area too narrow the racks take part of the last cross aisle or,
// past it, stand beyond the wall. The first and the intermediate cross aisles always keep their
// width.
struct RowFit {
  bool fits = true;            // the racks end before the last cross aisle
  bool beyondTheWall = false;  // the racks end beyond the area's far wall
  int16_t runs = 1;
  int16_t baysPerRun = 1;  // the bays of beam type 1 in each run the least width holds
  // The least area width that holds the cross aisles drawn and `baysPerRun` bays in each run, in
  // metres: the width at which the racks the layout draws end where the last cross aisle begins.
  double needed = 0;
  double areaWidth = 0;           // in metres
  double lastCrossAisle = 0;      // as entered, in metres
  double lastCrossAisleLeft = 0;  // what the racks leave of it (0 when they reach the wall)
  double racksEnd = 0;            // where the racks end, from the area's near wall, in metres
};

// A fit to the last cross aisle is a fit: the racks may end where it begins, and where the
// figures add up to that on paper, the rounding of the single-precision figures does not make
// them a misfit (nor a misfit a fit by more than that rounding).
RowFit RowFitOf(const RowWidthFigures& figures);
RowFit RowFitOf(const ProjectRecord& record);

}  // namespace bym
