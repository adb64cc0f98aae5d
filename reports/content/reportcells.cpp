/*
 * Turns report figures into cell text: each value passes through plat::CheckDouble, then counts
 * take the "#,###,###" mask and lengths and areas go through FormatDimension, Area and FineArea
 * differing only in its last argument.
 */
#include "reports/content/reportcells.h"

#include "core/drawing/dimensions.h"
#include "platform/runtime/numbers.h"

namespace bym::reportcells {

std::string Count(double value) { return plat::Format(plat::CheckDouble(value), "#,###,###"); }
std::string Length(double metres) { return FormatDimension(plat::CheckDouble(metres), false, false); }
std::string Area(double squareMetres) { return FormatDimension(plat::CheckDouble(squareMetres), true, true); }
std::string FineArea(double squareMetres) { return FormatDimension(plat::CheckDouble(squareMetres), true, false); }

}  // namespace bym::reportcells
