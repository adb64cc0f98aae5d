#include "records/projectwindowstate.h"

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

std::string SegmentKindName(char kind) {
  switch (kind) {
    case 'A': return "Aisle";
    case 'R': return "Rack Row";
    case 'F': return "Flue";
    case '1': return "1/2 Flue";
    case 'D': return "DD Flue";
    default: return {};
  }
}

}  // namespace bym
