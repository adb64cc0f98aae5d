#pragma once
// The last layers of the plan view, drawn after the building columns: the guidance of the lift
// trucks by the project's guidance type (rails in the cross aisles, or a guide wire along the
// aisles) and the dimension chains along the bottom and the right-hand side of the area. They
// are steps of the plan view and run under its error handler.
#include "views/drawing/planlayout.h"

namespace bym {

struct ProjectView;
class StandardHandler;

void PlanGuidanceAndDimensions(ProjectView& view, bool& printit, StandardHandler& handler,
                               const PlanWidthLayout& layout);

}  // namespace bym
