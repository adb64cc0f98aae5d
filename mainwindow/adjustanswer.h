#pragma once
// The main window's answer to the Adjust pop-up of a project window, without widgets. The answer
// goes back in the window's CustomMeasurement: a new width in metres for an aisle or a flue, -1
// for "keep it as it is"; for a rack row -1 to delete the row clicked, or the number of a
// deleted row to restore.
#include <string>
#include <string_view>

namespace bym {

// The answer that changes nothing for an aisle or flue, and deletes the row for a rack row.
inline constexpr float kAdjustNoWidth = -1;

// A rack row's pop-up: item 0 deletes the row (-1); any other item restores the row whose number
// its Tag holds (a leading blank is allowed).
float RackRowAnswer(int clickedIndex, std::string_view clickedTag);

// What the user typed in the width box, read in the unit system of the project on show.
struct WidthAnswer {
  float measurement = kAdjustNoWidth;  // metres, or -1 to change nothing
  std::string refusal;                 // why the text was refused; empty when it was taken
};

// An empty answer (also a cancelled box) changes nothing. Text that does not read as a dimension
// is refused rather than taken as 0, and so is a negative width other than the -1 that means
// "no change": either would silently replace the width the user meant to keep or set. A width
// beyond the limits the parameters editor has for it is refused too: that of the racking aisle
// width for an aisle (`kind` "AISLE", the Tag of the pop-up's first item), that of the end frame
// flue for a flue or half flue ("FLUE"). A larger one made the whole area unused.
WidthAnswer ReadWidthAnswer(std::string_view typed, std::string_view kind);

}  // namespace bym
