#pragma once
// The drawing primitives every drawing is made of. Each draws on whatever surface it is handed
// (the project picture, the printer, a page preview) through the surface's device context, the
// coordinates converted from the surface's scale units to whole device pixels (halves to even);
// while an export is being recorded (DrawRecordFile) each also appends one line describing the
// shape in the surface's own units. Inside a ShapeOutputScope a shape goes to only one of the two.
//
// Afterwards the surface's line colour is black; after DrawBox, DrawArc and DrawPolygon its fill
// colour is white as well; DrawBox and DrawPolygon leave the fill style they set.
#include <cstdint>
#include <string_view>

#include "platform/drawing/drawingsurface.h"

namespace bym {

// A rectangle from (x1, y1) to (x2, y2): filled with `fillColor` unless `transparent`, outlined
// in `foreColor`. A `cornerRadius` above 0 rounds the corners with an ellipse of that many pixels
// wide and high; `grow` makes the box one pixel larger on every side (never left of or above
// pixel 0). Records "R" x1 y1 x2 y2 fill, or "RR" x1 y1 x2 y2 corner fill, the corner's width
// in the surface's units; a transparent box adds a last field 1, so that a replay leaves its
// inside unpainted too (the grid under a view's outline stays visible).
void DrawBox(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, int32_t fillColor,
             int32_t foreColor, bool transparent, int32_t cornerRadius, bool grow);

// The last three arguments of DrawBox by name.
struct BoxStyle {
  bool transparent = false;  // outline only: the fill colour is not painted
  int32_t cornerRadius = 0;  // pixels; 0 for square corners
  bool grow = false;         // one pixel larger on every side
};
inline constexpr BoxStyle kFilledBox{};
inline constexpr BoxStyle kOutlineBox{.transparent = true};
inline constexpr BoxStyle kGrownOutlineBox{.transparent = true, .grow = true};

inline void DrawBox(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, int32_t fillColor,
                    int32_t foreColor, BoxStyle style) {
  DrawBox(target, x1, y1, x2, y2, fillColor, foreColor, style.transparent, style.cornerRadius, style.grow);
}

// A quarter ring between two radii about a centre, made of one-pen-wide arcs, one per pixel of
// radius, in the surface's current pen. Quadrant 1 upper right, 2 lower right, 3 lower left, any
// other value upper left. Records "A" cx cy from to quadrant, even when no arc was drawn.
void DrawArc(plat::DrawingSurface& target, float centreX, float centreY, float radiusFrom, float radiusTo,
             int16_t quadrant);

// A straight line in `colour` with the surface's current pen width and line style. Records "L".
void DrawLine(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, int32_t colour);

// `text` in the surface's current font with its top-left corner at (x, y), turned
// counterclockwise by `angle` degrees about that corner. Records "T" x y angle, the height of
// "M" and the text. Carries the standard error handler ("DrawText").
void DrawText(plat::DrawingSurface& target, float x, float y, int16_t angle, std::string_view text,
              int32_t colour);

// A closed four-cornered polygon through the points in order, filled with `fillColor` and
// outlined in `foreColor`. Records "P" with the eight coordinates and the fill colour.
void DrawPolygon(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, float x3, float y3,
                 float x4, float y4, int32_t fillColor, int32_t foreColor);

}  // namespace bym
