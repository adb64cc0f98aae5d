#pragma once
// What one open copy of a project holds besides its record: the link to its slot, its file, the
// flags through which other windows ask it to recompute or redraw, the Adjust answer channel,
// the zoom, the segments of the last layout computation and the user's custom aisle widths,
// flue widths and deleted rows. The project window owns one; the layout engine and the project
// file work on it without any widget.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bym {

// One segment across the depth of the area.
struct LayoutSegment {
  float Start = 0;      // metres from the area's near edge; the previous segment's End
  float End = 0;        // Start + width (a deleted rack row has End = Start)
  int16_t Index = 0;    // running number within its kind; indexes the custom lists
  int16_t RowFlag = 0;  // rack rows: -1 or 0, the side that faces its aisle
  int16_t RowKind = 0;  // rack rows: position code 1 to 6 in the row pattern
  char Kind = ' ';      // 'A' aisle, 'R' rack row, 'F' flue, '1' half flue, 'D' double-deep flue

  bool operator==(const LayoutSegment&) const = default;
};

// The name of a segment kind as the program shows it: "Aisle", "Rack Row", "Flue", "1/2 Flue",
// "DD Flue"; empty for a kind the layout does not make.
std::string SegmentKindName(char kind);

// Values of RecalculateRequired.
enum RecalculateState : int16_t {
  kNeverComputed = 0,
  kRecalculate = -1,
  kResultsCurrent = 2,
};

class ProjectWindowState {
public:
  ProjectWindowState();

  // Public members, as other windows see them.
  bool SaveChangesRequired = false;
  bool ClearCustomValues = false;
  bool GoHome = false;
  int16_t RecalculateRequired = kNeverComputed;
  int32_t MDINumber = 0;
  int32_t MaxRows = 0;
  float CustomMeasurement = 0;
  float ZoomFactor = 1;
  std::string FileName;

  // The last computation: element 0 is the origin (Kind blank, Start = End = 0), elements 1 to
  // SegmentCount the segments in depth order.
  std::vector<LayoutSegment> SegmentTable;
  int16_t SegmentCount = 0;

  // The custom lists, numbered from 1; element 0 exists and is never used. A negative width
  // (stored as -1) means the default width; 0 is a real width.
  std::vector<float> AisleWidths;
  std::vector<float> FlueWidths;
  std::vector<bool> RowDeleted;
  // Whether rack row `row` is deleted; a number outside the list (from a damaged file) is not.
  bool IsRowDeleted(int16_t row) const {
    return row >= 0 && static_cast<size_t>(row) < RowDeleted.size() && RowDeleted[static_cast<size_t>(row)];
  }

  // The view shown (1 plan, 2 front, 3 end, 4 section; 0 before the first drawing) and the
  // busy flag that keeps redraws, keys and mouse edits from running into each other.
  int32_t CurrentView = 0;
  bool IsBusy = false;

  // Recreates the three custom lists with element 0 only.
  void ResetCustomLists();
  // Drops every segment but the origin.
  void ResetSegments();
};

// The caption of a new project's window: "Project " and its slot number.
std::string NewProjectCaption(int32_t mdiNumber);

// The caption of a window that shows its project's name: the name without its leading and
// trailing blanks. A project without a name keeps a caption all the same, its file's path or, for
// a project never saved, the caption of a new project: the caption names the window in the
// question before it closes, in the Window menu and in the file name that Save proposes.
std::string ProjectNameCaption(const ProjectWindowState& window, std::string_view projectName);

}  // namespace bym
