#pragma once
// The forms in which the reports write their figures. A cell whose text cannot be built stays
// empty: IgnoreErrors(build).value_or("").
#include <string>

namespace bym::reportcells {

// A whole number with the locale's thousands separator; 0 is the empty text ("#,###,###").
std::string Count(double value);
// Lengths in metres and areas in square metres in the unit system of ActiveMetric.
std::string Length(double metres);
std::string Area(double squareMetres);      // coarse: two decimals, or square feet to one
std::string FineArea(double squareMetres);  // three decimals, or square feet to two

}  // namespace bym::reportcells
