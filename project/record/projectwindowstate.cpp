/*
 * Sets up empty window state: each custom list holds only its unused element 0, and the segment
 * table holds one blank entry with a count of 0.
 */
#include "project/record/projectwindowstate.h"

namespace bym {

ProjectWindowState::ProjectWindowState() {
  ResetCustomLists();
  ResetSegments();
}

void ProjectWindowState::ResetCustomLists() {
  AisleWidths.assign(1, 0.0f);
  FlueWidths.assign(1, 0.0f);
  RowDeleted.assign(1, false);
}

void ProjectWindowState::ResetSegments() {
  SegmentTable.assign(1, LayoutSegment{});
  SegmentCount = 0;
}

}  // namespace bym
