#pragma once
// Lengths are held in metres and areas in square metres everywhere; these turn them into text
// and back in the unit system of the project on show (ActiveMetric, read at each call): metres,
// or feet and inches with "'" for feet and the double quote for inches.
#include <string>
#include <string_view>

#include "platform/runtime/units.h"

namespace bym {

// The inch, in metres: the feet-and-inches unit system and every length given in inches.
using plat::kMetresPerInch;

// What the user typed. With the tag "DIM" in feet and inches, a length such as 10'6" (a number
// without a mark counts as feet); otherwise the plain number. The result is single precision:
// metres for a length. Never refuses text: what does not read as a number counts as 0. The
// system's decimal separator is read as the decimal point too, so every text FormatDimension
// writes reads back as its value.
float ParseDimension(std::string_view tag, std::string_view text);

// Whether `text` reads as a dimension, where ParseDimension would take anything: one number
// (with "." or the system's decimal separator) or, with the tag "DIM" in feet and inches, numbers
// each followed by "'" or the double quote, the last one perhaps without a mark. Blanks around
// the parts are allowed; empty text is no dimension.
bool IsDimensionText(std::string_view tag, std::string_view text);

// Whether ParseDimension reads every character of `text`, where it would take anything: the
// text as the parameters editor's boxes have always read it, without a word it leaves unread.
// One number as Val reads it (blanks anywhere, "." or the system's decimal separator, an
// exponent) or, with the tag "DIM" in feet and inches, such numbers each followed by "'" or the
// double quote (in any order), the last one perhaps without a mark. A unit word ("4 mm",
// "12 ft"), a fraction ("3 1/2\""), a mark without a number or letters alone make no dimension,
// nor does empty text. Unlike IsDimensionText, "3 500" reads (as 3500) and so does "10 6" (106).
bool ReadsWholeAsDimension(std::string_view tag, std::string_view text);

// How a length is typed in the unit system on show, for the messages that refuse one:
// "in metres, for example 3.100" (with the system's decimal separator, as the boxes show
// lengths: "3,100" under German) or "in feet and inches, for example 10' 6"".
std::string HowToTypeALength();

// A length in metres (or an area in square metres) as text: "3.200", "100.00 M ²", "10' 6"",
// "1076.4 Ft ²". `coarse` gives two decimals in metres, whole inches, one decimal in square feet.
std::string FormatDimension(double value, bool isArea, bool coarse);

// The finest step FormatDimension shows a length in: a millimetre in metric (`metric`), a tenth
// of an inch in feet and inches.
double FineLengthStep(bool metric);

// A limit on a length as the unit system on show can write it: moved onto FineLengthStep, up for
// a minimum (`minimum`) and down for a maximum, so the limit shown is never beyond the limit
// itself (a quarter inch shows as 0.007 in metric, not 0.006). A limit on the step stays as it is.
double ShowableLimit(double limit, bool minimum);

// The caption of a drawing scale given in twips per metre: "1 mm = 100 mm", "1/4" = 1'  (1 : 48)".
std::string GetScaleCaption(double drawScale);

}  // namespace bym
