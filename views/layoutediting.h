#pragma once
// The edits a user makes to a layout with the mouse, without any widget: which segment lies
// under a press, what the read-out boxes show, what the Adjust pop-up offers for a segment and
// what its answer changes, and the shift of a rack row dragged with Shift held. Every edit writes
// single entries of the window's custom lists (AisleWidths, FlueWidths, RowDeleted) and never
// grows them: the layout engine sizes them to the segments it lays out, and the project file
// stores them as they are. The project window (frmprojectmouse.cpp) turns mouse events into
// these calls and redraws after an edit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym {

// The views edited with the mouse: across the depth of the area the plan view runs downwards,
// the end view to the right.
inline constexpr int32_t kPlanView = 1;
inline constexpr int32_t kEndView = 3;

// The drawing frame of the last view drawn (ProjectPicture): picture units (twips) per metre and
// the picture position of the drawing's top-left corner; OriginY + DrawHeight is the floor line
// of the elevations.
struct FrameValues {
  double DrawScale = 0;
  float OriginX = 0;
  float OriginY = 0;
  float DrawHeight = 0;
};

// A rectangle in picture units.
struct PictureRect {
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  bool operator==(const PictureRect&) const = default;
};

// "Aisle", "Rack Row", "Flue", "1/2 Flue", "DD Flue", or "????" for a kind it does not know.
std::string SegmentName(char kind);

// The place across the depth of the area, in metres, of the picture point (x, y): the plan view
// reads it from y, the end view from x; none for the other views or before anything was drawn.
std::optional<double> DepthAt(int32_t view, float x, float y, const FrameValues& frame);

// The first segment (1 to SegmentCount) whose Start <= p <= End, both limits included, so a
// point on the boundary of two segments takes the first; 0 when none holds p.
int16_t HitTest(const ProjectWindowState& window, double p);

// txtWhatIsIt for a segment: its name, its number and its width, "Aisle 3 (2.438)".
std::string WhatIsItText(const LayoutSegment& segment);

// txtCoordinates while the pointer moves: without Shift the point's place, across the width and
// along the depth in the plan view or above the floor line in the other views, "12.35,  4.20"
// ("12,35; 4,20" where the decimal mark is a comma);
// with Shift the distance from the last left press (`downX`, `downY`): down the plan view, to
// the right in every other view.
std::string PointerText(int32_t view, float x, float y, const FrameValues& frame);
std::string DragDistanceText(int32_t view, float x, float y, float downX, float downY, const FrameValues& frame);

// The distance a rack row was dragged across the depth, metres: none outside the plan and end
// views or before anything was drawn.
std::optional<double> DragDistance(int32_t view, float x, float y, float downX, float downY, const FrameValues& frame);

// A distance snapped to the unit step of the project: the nearest millimetre, or the nearest
// whole inch in feet and inches; halves go to the even step.
double SnapToUnitStep(double metres, bool metric);

// The aisle, flue or half flue nearest before segment `row` (walking back from the row itself;
// double-deep flues and rack rows are passed over), or 0 when there is none.
int16_t AdjustableBefore(const ProjectWindowState& window, int16_t row);

// The Shift-drag of rack row `row` by `distance` metres (already snapped): the aisle or flue
// before it becomes customised at its present width if it was not (a negative entry), then
// widens by `distance`, never below 0; so a drag that snapped to 0 still customises it. False
// when nothing was written: no aisle or flue before the row, or its number beyond its custom
// list. (A release where the press was is no drag at all; the caller tells that apart.)
bool ShiftRackRow(ProjectWindowState& window, int16_t row, double distance);

// The rack row's rectangle at the press (DragRect): in the plan view its racked length between
// the first and the last cross aisle, in the end view its depth over the full area height. The
// band is that rectangle moved by the drag distance across the depth.
PictureRect RowRectangle(int32_t view, const LayoutSegment& row, const ProjectRecord& record, const FrameValues& frame);
PictureRect MovedAcrossDepth(int32_t view, const PictureRect& rect, float distance);

// One item of the Adjust pop-up: its caption ("-" for a separator) and its Tag.
struct AdjustItem {
  std::string caption;
  std::string tag;
  bool operator==(const AdjustItem&) const = default;
};

// What the Adjust pop-up shows for a segment, and the value CustomMeasurement carries into it.
struct AdjustMenu {
  std::vector<AdjustItem> items;  // item 0 first
  float measurement = 0;
};

// The pop-up of segment `segment`: for an aisle "Adjust Aisle 3 (2.438)" tagged "AISLE", for a
// flue or half flue "Adjust Flue ..." tagged "FLUE", each carrying its present width; for a rack
// row "Delete Rack Row 4" tagged "RACK" carrying 0, then, when rows are deleted, a separator and
// "Restore Rack Row r" tagged " r" for each deleted row r in ascending order. None for a
// double-deep flue or any other kind.
std::optional<AdjustMenu> AdjustMenuFor(const ProjectWindowState& window, int16_t segment);

// Applies the answer of the pop-up of segment `segment`, as the main window left it in
// CustomMeasurement: for an aisle or flue a width of 0 or more becomes its custom width; for a
// rack row -1 deletes the row and a number above 0 restores that row. False when the answer
// changes nothing (a negative width, 0 for a rack row, a number outside the lists).
bool ApplyAdjustAnswer(ProjectWindowState& window, int16_t segment, float measurement);

// The scroll bar value that matches a picture placed at `offset` (its left or top, twips) with
// `size` (its width or height): -(offset / size) x max, to the nearest whole number, halves to
// even; none for a picture without size or a value out of the integer range.
std::optional<int> ScrollValueFor(float offset, float size, int max);

}  // namespace bym
