/*
 * Sets up and resets the per-window project state and builds the captions shown for it. The
 * constructor runs both resets, so the custom lists and the segment table start with their unused
 * element 0 in place.
 */
#include "records/projectwindowstate.h"

#include "platform/runtime/codepage.h"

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
    // Any other character, the origin's blank included, gets an empty name.
    default: return {};
  }
}

std::string NewProjectCaption(int32_t mdiNumber) { return "Project " + std::to_string(mdiNumber); }

std::string ProjectNameCaption(const ProjectWindowState& window, std::string_view projectName) {
  std::string caption = plat::Trim(projectName);
  if (!caption.empty()) return caption;
  if (!window.FileName.empty()) return window.FileName;
  return NewProjectCaption(window.MDINumber);
}

}  // namespace bym
