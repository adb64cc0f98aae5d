#pragma once
// How a rack row is parted along the area's width: the intermediate cross aisles cut it into
// runs of bays. The layout lays the runs out and the parameters editor checks that the width
// holds them, so both count them here.
#include <cstdint>

namespace bym {

// The runs of bays in each rack row of an area with `crossAisleCount` intermediate cross aisles
// `crossAisleWidth` wide: one more than the cross aisles when there is at least one and it has a
// width, else one (a cross aisle of no width parts nothing). The count is rounded to a whole
// number, halves to even; raises error 6 when it does not fit 16 bits.
int16_t RunCount(double crossAisleCount, double crossAisleWidth);

}  // namespace bym
