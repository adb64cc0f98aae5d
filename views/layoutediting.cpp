/*
 * Turns picture points of the last drawn view into metres, finds layout segments by number or by
 * place, and builds the Adjust pop-up and the Shift-drag edits. Segments live in SegmentTable at 1
 * to SegmentCount, and each lookup goes through SegmentAt, which rejects any number the table
 * cannot hold. Edits write single entries of AisleWidths, FlueWidths or RowDeleted, at indexes
 * from 1 up, through Entry or bounds checks, so no list ever grows. The point and distance
 * functions first check the frame's DrawScale and return nothing, or an empty string, before any
 * view was drawn.
 */
#include "views/layoutediting.h"

#include <cmath>
#include <limits>

#include "core/drawing/dimensions.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"

namespace bym {

namespace {

// Both kinds count as adjustable flues. Every other kind, including 'A' (checked on its own) and
// rack rows 'R', falls outside.
bool IsFlue(char kind) { return kind == 'F' || kind == '1'; }

// Segment `number` of the last layout, or none when the number is outside it.
const LayoutSegment* SegmentAt(const ProjectWindowState& window, int16_t number) {
  // SegmentCount and the table size are checked separately, so a count larger than the table still
  // never indexes past its end.
  if (number < 1 || number > window.SegmentCount) return nullptr;
  if (static_cast<size_t>(number) >= window.SegmentTable.size()) return nullptr;
  return &window.SegmentTable[static_cast<size_t>(number)];
}

float Width(const LayoutSegment& segment) { return segment.End - segment.Start; }

// Entry `index` of a custom list, or none when the list does not reach it: an edit never grows
// a list.
template <typename List>
auto Entry(List& list, int16_t index) -> decltype(&list[0]) {
  // Index 0 is never handed out, so the usable entries of a list are 1 to size - 1.
  if (index < 1 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// A DrawScale of 0, negative or not finite means no usable frame; every later division by
// DrawScale relies on this check.
bool FrameUsable(const FrameValues& frame) { return frame.DrawScale > 0 && std::isfinite(frame.DrawScale); }

}  // namespace

std::string SegmentName(char kind) {
  std::string name = SegmentKindName(kind);
  return name.empty() ? "????" : name;
}

std::optional<double> DepthAt(int32_t view, float x, float y, const FrameValues& frame) {
  if (!FrameUsable(frame)) return std::nullopt;
  // Example: OriginY 100, DrawScale 50 twips per metre and y 350 give (350 - 100) / 50 = 5 m down
  // the plan.
  if (view == kPlanView) return (y - frame.OriginY) / frame.DrawScale;
  if (view == kEndView) return (x - frame.OriginX) / frame.DrawScale;
  return std::nullopt;
}

int16_t HitTest(const ProjectWindowState& window, double p) {
  for (int16_t i = 1; i <= window.SegmentCount; ++i) {
    const LayoutSegment* segment = SegmentAt(window, i);
    // The walk stops at the first number the table cannot hold instead of skipping it.
    if (!segment) break;
    if (segment->Start <= p && p <= segment->End) return i;
  }
  return 0;
}

std::string WhatIsItText(const LayoutSegment& segment) {
  return SegmentName(segment.Kind) + " " + std::to_string(segment.Index) + " (" +
         FormatDimension(Width(segment), false, false) + ")";
}

std::string PointerText(int32_t view, float x, float y, const FrameValues& frame) {
  if (!FrameUsable(frame)) return {};
  const double across = (x - frame.OriginX) / frame.DrawScale;
  // Elevations measure upwards from the floor line. Example: OriginY 100, DrawHeight 500, y 350
  // and scale 50 give (600 - 350) / 50 = 5 m.
  const double second = view == kPlanView ? (y - frame.OriginY) / frame.DrawScale
                                          : (frame.OriginY + frame.DrawHeight - y) / frame.DrawScale;
  // Where the comma is the decimal mark it cannot part the two figures as well.
  const char* between = plat::DecimalSeparator() == "," ? "; " : ",  ";
  return FormatDimension(across, false, true) + between + FormatDimension(second, false, true);
}

std::optional<double> DragDistance(int32_t view, float x, float y, float downX, float downY, const FrameValues& frame) {
  if (!FrameUsable(frame)) return std::nullopt;
  if (view == kPlanView) return (y - downY) / frame.DrawScale;
  if (view == kEndView) return (x - downX) / frame.DrawScale;
  return std::nullopt;
}

std::string DragDistanceText(int32_t view, float x, float y, float downX, float downY, const FrameValues& frame) {
  if (!FrameUsable(frame)) return {};
  // Every view but the plan reads the distance to the right.
  const float d = view == kPlanView ? y - downY : x - downX;
  return FormatDimension(d / frame.DrawScale, false, true);
}

double SnapToUnitStep(double metres, bool metric) {
  // Three decimals of a metre is the millimetre. In inches, 0.0381 m is 1.5 in, which rounds to
  // the even 2 in and gives 0.0508 m; 2.5 in would go to 2.
  if (metric) return plat::RoundHalfEven(metres, 3);
  return plat::RoundHalfEven(metres / plat::kMetresPerInch) * plat::kMetresPerInch;
}

int16_t AdjustableBefore(const ProjectWindowState& window, int16_t row) {
  // A row number outside the table gives 0 before any walk. The walk starts at the row itself.
  if (!SegmentAt(window, row)) return 0;
  for (int16_t i = row; i >= 1; --i) {
    const LayoutSegment* segment = SegmentAt(window, i);
    if (segment && (segment->Kind == 'A' || IsFlue(segment->Kind))) return i;
  }
  return 0;
}

bool ShiftRackRow(ProjectWindowState& window, int16_t row, double distance) {
  // When AdjustableBefore finds nothing it returns 0, and SegmentAt(0) gives none, so the function
  // returns false.
  const LayoutSegment* segment = SegmentAt(window, AdjustableBefore(window, row));
  if (!segment) return false;
  float* width = segment->Kind == 'A' ? Entry(window.AisleWidths, segment->Index)
                                      : Entry(window.FlueWidths, segment->Index);
  if (!width) return false;
  // A negative entry means the width is not customised, so it first takes the segment's drawn
  // width. Example: entry -1, segment 2.4 m wide, distance 0.3 gives 2.7. A distance of -3 gives
  // 0.
  if (*width < 0) *width = Width(*segment);
  const double widened = *width + distance;
  *width = widened < 0 ? 0.0f : plat::CSng(widened);
  return true;
}

PictureRect RowRectangle(int32_t view, const LayoutSegment& row, const ProjectRecord& record, const FrameValues& frame) {
  using namespace ParamIndex;
  const double s = frame.DrawScale;
  PictureRect rect;
  // Any other view leaves the rectangle all zero.
  if (view == kPlanView) {
    const int r = record.Orientation();
    rect.X1 = plat::CSng(frame.OriginX + record.Params[FirstCrossAisle(r)] * s);
    // The right edge is measured back from the area width by the last cross aisle.
    rect.X2 = plat::CSng(frame.OriginX + (record.Params[AreaWidth] - record.Params[LastCrossAisle(r)]) * s);
    rect.Y1 = plat::CSng(frame.OriginY + row.Start * s);
    rect.Y2 = plat::CSng(frame.OriginY + row.End * s);
  } else if (view == kEndView) {
    rect.X1 = plat::CSng(frame.OriginX + row.Start * s);
    rect.X2 = plat::CSng(frame.OriginX + row.End * s);
    rect.Y1 = frame.OriginY;
    rect.Y2 = plat::CSng(frame.OriginY + record.Params[AreaHeight] * s);
  }
  return rect;
}

PictureRect MovedAcrossDepth(int32_t view, const PictureRect& rect, float distance) {
  PictureRect moved = rect;
  if (view == kPlanView) {
    moved.Y1 += distance;
    moved.Y2 += distance;
  } else if (view == kEndView) {
    moved.X1 += distance;
    moved.X2 += distance;
  }
  return moved;
}

std::optional<AdjustMenu> AdjustMenuFor(const ProjectWindowState& window, int16_t segment) {
  const LayoutSegment* s = SegmentAt(window, segment);
  if (!s) return std::nullopt;
  const std::string number = " " + std::to_string(s->Index);
  AdjustMenu menu;
  if (s->Kind == 'A' || IsFlue(s->Kind)) {
    const std::string width = " (" + FormatDimension(Width(*s), false, false) + ")";
    const bool aisle = s->Kind == 'A';
    menu.items.push_back({(aisle ? "Adjust Aisle" : "Adjust Flue") + number + width, aisle ? "AISLE" : "FLUE"});
    menu.measurement = Width(*s);
    return menu;
  }
  if (s->Kind != 'R') return std::nullopt;
  menu.items.push_back({"Delete Rack Row" + number, "RACK"});
  // Index 0 of RowDeleted is skipped. The separator goes in only while the delete item stands
  // alone, so it appears once, before the first restore item.
  for (size_t r = 1; r < window.RowDeleted.size(); ++r) {
    if (!window.RowDeleted[r]) continue;
    if (menu.items.size() == 1) menu.items.push_back({"-", ""});
    // The tag is the row number after a space, which ApplyAdjustAnswer later receives as a number.
    menu.items.push_back({"Restore Rack Row " + std::to_string(r), " " + std::to_string(r)});
  }
  menu.measurement = 0;
  return menu;
}

bool ApplyAdjustAnswer(ProjectWindowState& window, int16_t segment, float measurement) {
  const LayoutSegment* s = SegmentAt(window, segment);
  if (!s || !std::isfinite(measurement)) return false;
  if (s->Kind == 'A' || IsFlue(s->Kind)) {
    if (measurement < 0) return false;
    float* width = s->Kind == 'A' ? Entry(window.AisleWidths, s->Index) : Entry(window.FlueWidths, s->Index);
    if (!width) return false;
    *width = measurement;
    return true;
  }
  if (s->Kind != 'R') return false;
  // -1 deletes this segment's own row. Any other number above 0 restores the row it names, which
  // need not be this one.
  if (measurement == -1) {
    if (s->Index < 1 || static_cast<size_t>(s->Index) >= window.RowDeleted.size()) return false;
    window.RowDeleted[static_cast<size_t>(s->Index)] = true;
    return true;
  }
  // This rejects 0 and every negative other than -1. The upper bound keeps the conversion within
  // int16_t.
  if (!(measurement > 0) || measurement > std::numeric_limits<int16_t>::max()) return false;
  const int16_t row = plat::CInt(measurement);
  if (row < 1 || static_cast<size_t>(row) >= window.RowDeleted.size()) return false;
  window.RowDeleted[static_cast<size_t>(row)] = false;
  return true;
}

std::optional<int> ScrollValueFor(float offset, float size, int max) {
  if (!(size > 0)) return std::nullopt;
  // Example: offset -300, size 1200 and max 100 give -(-300 / 1200) × 100 = 25.
  const double value = plat::RoundHalfEven(-(static_cast<double>(offset) / size) * max);
  // The range check comes before the cast, because converting an out-of-range double to int is
  // undefined.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace bym
