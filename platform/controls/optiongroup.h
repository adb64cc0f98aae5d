#pragma once
// Option buttons that make one choice between them, as a group: Tab stops at the group once, on
// the chosen button (on the first in the tab order while none is chosen), the arrow keys move
// the choice among the buttons, and Space on the chosen button leaves the choice as it is.
//
//   plat::MakeOptionGroup({optFirstSegment[0], optFirstSegment[1]});
//
// The buttons keep their parent and place; the group follows every change of the choice, by the
// user or by code.
#include <vector>

class QAbstractButton;

namespace plat {

void MakeOptionGroup(const std::vector<QAbstractButton*>& buttons);

}  // namespace plat
