#pragma once
// What the Tools commands change in a project, without widgets: the first segment across the
// depth and the area's orientation. The main window's handlers (toolscommands.cpp) run them on
// the active project and have its window recalculate and redraw.
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym {

// The values of Params(FirstSegment(r)).
inline constexpr double kAisleFirst = 1;
inline constexpr double kRackFirst = 2;

// Switches the first segment of the present orientation between an aisle and a rack row.
void ToggleFirstSegment(ProjectRecord& record);

// Turns the area by 90 degrees: width and depth, the column sizes, the first columns and the
// column spacings change places, and the orientation flips, which brings in the other
// orientation's cross aisles and first segment. Twice gives the record back as it was.
void RotateArea(ProjectRecord& record);

// Whether the window holds a custom width or a deleted row that clearing would drop.
bool HasCustomValues(const ProjectWindowState& window);

}  // namespace bym
