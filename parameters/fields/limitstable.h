#pragma once
// The limits of the parameter boxes and the check that holds a box to them. A value up to 0.1 %
// beyond a limit is accepted as entered; one further out is clamped to the limit and the user
// told so. Every check leaves the box in the canonical form of its unit system, so what the
// write-back stores is the value at the precision shown.
#include <array>
#include <string>
#include <string_view>

namespace bym {

struct ParamLimit {
  double MinValue = 0;  // metres for a length, a number for the count
  double MaxValue = 0;
};

// Indexed like Params (0 to 100); only the entries of boxes 2 to 56 are set.
using LimitsTable = std::array<ParamLimit, 101>;

// The limits of the box table, the twenty level boxes with those of the default load height.
LimitsTable InitializeLimits();

// A value more than 0.1 % beyond the limit; a value within that is taken as entered.
bool BelowMinimum(const ParamLimit& limit, double value);
bool AboveMaximum(const ParamLimit& limit, double value);

// The value of a box's text (ReadBoxValue) for a limit check: text too large to read as a number
// is as far beyond the maximum as a value can be (or, with a minus sign, below the minimum)
// rather than stopping the program with an overflow.
double ReadLimitedValue(std::string_view tag, std::string_view text);

// Checks the text of box `index` (its tag and label from the box table) against
// `limits[index]`: a value beyond a limit becomes the limit as the box can show it (a length
// rounded up onto the box's precision for a minimum, down for a maximum: ShowableLimit), and a
// box titled with the label says "Invalid value. The Minimum is " (or Maximum) and that limit,
// which the check then accepts. `text` is rewritten in its canonical form either way. True when
// the value was out of range. A length with text after it that does not read (a unit word, a
// fraction) is refused as it stands: the box titled with the label says how to type a length,
// `text` stays as typed, and the result is True. Boxes 0 and 1 are never checked (false, text
// untouched).
bool CheckLimits(const LimitsTable& limits, int index, std::string& text);

// Checks the name in box 0 or 1 (project name, user name) for characters the project file
// cannot store: a box titled with the label names them, and the result is True; the text stays
// as typed for the user to change. False for a name the file stores as it is, and for every
// other box.
bool CheckNameBox(int index, const std::string& text);

}  // namespace bym
