/*
 * Sends view numbers 1 to 4 to their drawings; any other number falls to the default and draws
 * nothing.
 */
#include "views/drawing/projectview.h"

namespace bym {

void DrawProjectView(ProjectView& view, int32_t viewType, bool& Printit) {
  switch (viewType) {
    case 1: RedrawPlanView(view, Printit); break;
    case 2: RedrawFrontView(view, Printit); break;
    case 3: RedrawEndView(view, Printit); break;
    case 4: ReDrawSectionView(view, Printit); break;
    default: break;
  }
}

}  // namespace bym
