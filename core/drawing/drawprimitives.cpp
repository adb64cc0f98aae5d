/*
 * Draws boxes, quarter rings, lines, rotated text and four-cornered polygons on a surface's device
 * context, and appends one record line per shape while recording. Each primitive first paints if
 * Painting() holds, converting coordinates from scale units to device pixels through PixelX and
 * PixelY. It then either appends its ExportRecordLine or, when not recording, runs the same
 * finiteness check alone, so a non-finite coordinate raises the same error either way. After
 * painting, the line colour goes back to black, and the box, arc and polygon also set the fill
 * colour back to white. DrawText keeps its rotated font in the shared TextFont only for one call.
 */
#include "core/drawing/drawprimitives.h"

#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/errorhandler.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"

namespace bym {
namespace {

// Converts from the surface's current scale mode to pixels and rounds with CLng; PixelY does the
// same on the vertical axis, whose scale may differ.
int PixelX(const plat::DrawingSurface& target, double value) {
  return plat::CLng(target.ScaleX(value, target.ScaleMode(), plat::vbPixels));
}
int PixelY(const plat::DrawingSurface& target, double value) {
  return plat::CLng(target.ScaleY(value, target.ScaleMode(), plat::vbPixels));
}

// The rotated font of the current DrawText; a step after a failed, ignored one finds none.
CLogFont& CurrentTextFont() {
  if (!TextFont) plat::Raise(plat::errObjectNotSet);
  return *TextFont;
}

// The one-pen-wide arcs of a quarter ring, one per pixel of radius. They go to the device
// together, the same pixels as one by one; when a radius cannot be converted, the arcs before it
// are drawn before its error goes on.
void PaintArcs(plat::DrawingSurface& target, float centreX, float centreY, float radiusFrom, float radiusTo,
               int16_t quadrant) {
  std::vector<plat::ArcBox> arcs;
  try {
    int lastDrawn = 0;
    // Radii step by one scale unit; at half a pixel per unit, radii 1, 2 and 3 give rx 0, 1 and 2,
    // and only the last two become arcs.
    for (float radius = radiusFrom; radius <= radiusTo; radius += 1.0F) {
      const int rx = PixelX(target, radius);
      const int ry = PixelY(target, radius);
      // Only a change in the horizontal pixel radius adds an arc, so units smaller than a pixel
      // add no duplicates; because lastDrawn starts at 0, a radius that rounds to 0 pixels is
      // never drawn.
      if (rx != lastDrawn) {
        lastDrawn = rx;
        const int cx = PixelX(target, centreX);
        const int cy = PixelY(target, centreY);
        const int left = plat::CLng(static_cast<double>(cx) - rx);
        const int top = plat::CLng(static_cast<double>(cy) - ry);
        const int right = plat::CLng(static_cast<double>(left) + 2.0 * rx);
        const int bottom = plat::CLng(static_cast<double>(top) + 2.0 * ry);
        switch (quadrant) {
          // Each entry is the bounding box followed by a start point and an end point on its
          // ellipse; quadrant 1 runs between the right middle (right, cy) and the top middle (cx,
          // top).
          case 1: arcs.push_back({left, top, right, bottom, right, cy, cx, top}); break;
          case 2: arcs.push_back({left, top, right, bottom, cx, bottom, right, cy}); break;
          case 3: arcs.push_back({left, top, right, bottom, left, cy, cx, bottom}); break;
          default: arcs.push_back({left, top, right, bottom, cx, top, left, cy}); break;
        }
      }
      // A radius so large that one more unit no longer changes it would never reach the end.
      if (radius + 1.0F == radius) break;
    }
  } catch (...) {
    // The arcs collected so far are still drawn before the error goes on, so the device shows what
    // drawing them one by one would have.
    if (!arcs.empty()) target.hDC().Arcs(arcs);
    throw;
  }
  if (!arcs.empty()) target.hDC().Arcs(arcs);
}

}  // namespace

void DrawBox(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, int32_t fillColor,
             int32_t foreColor, bool transparent, int32_t cornerRadius, bool grow) {
  if (Painting()) {
    int left = PixelX(target, x1);
    int top = PixelY(target, y1);
    int right = PixelX(target, x2);
    int bottom = PixelY(target, y2);
    if (grow) {
      // Left and top are clamped at pixel 0 while right and bottom grow by one: 0..10 becomes
      // 0..11, and 5..10 becomes 4..11.
      left = left - 1 < 0 ? 0 : left - 1;
      top = top - 1 < 0 ? 0 : top - 1;
      right = plat::CLng(static_cast<double>(right) + 1);
      bottom = plat::CLng(static_cast<double>(bottom) + 1);
    }
    target.FillStyle = transparent ? plat::vbFSTransparent : plat::vbFSSolid;
    target.FillColor = fillColor;
    target.DrawStyle = plat::vbSolid;
    target.ForeColor = foreColor;
    // The radius is passed as both the width and the height of the corner ellipse, in pixels.
    if (cornerRadius <= 0) {
      target.hDC().Rectangle(left, top, right, bottom);
    } else {
      target.hDC().RoundRect(left, top, right, bottom, cornerRadius, cornerRadius);
    }
  }
  if (Recording()) {
    ExportRecordLine line(cornerRadius <= 0 ? "R" : "RR");
    line.Single(x1).Single(y1).Single(x2).Single(y2);
    // The corner goes into the record in the surface's units, like everything else there, so a
    // replay draws it the size it has on screen.
    if (cornerRadius > 0) line.Single(plat::CSng(target.ScaleX(cornerRadius, plat::vbPixels, target.ScaleMode())));
    line.Long(fillColor);
    if (transparent) line.Integer(1);
    AppendDrawRecord(line);
  } else {
    // With no record, only the check runs, so x1 = NaN still raises error 6.
    ExportRecordLine::CheckFinite({x1, y1, x2, y2});
  }
  // Colours are reset only after painting; the fill style set above is left in place.
  if (!Painting()) return;
  target.ForeColor = plat::vbBlack;
  target.FillColor = plat::vbWhite;
}

void DrawArc(plat::DrawingSurface& target, float centreX, float centreY, float radiusFrom, float radiusTo,
             int16_t quadrant) {
  // A conversion error while painting leaves this shape without a record line.
  if (Painting()) PaintArcs(target, centreX, centreY, radiusFrom, radiusTo, quadrant);
  if (Recording()) {
    AppendDrawRecord(ExportRecordLine("A")
                         .Single(centreX)
                         .Single(centreY)
                         .Single(radiusFrom)
                         .Single(radiusTo)
                         .Integer(quadrant));
  } else {
    ExportRecordLine::CheckFinite({centreX, centreY, radiusFrom, radiusTo});
  }
  if (!Painting()) return;
  target.ForeColor = plat::vbBlack;
  target.FillColor = plat::vbWhite;
}

void DrawLine(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, int32_t colour) {
  if (Painting()) {
    const int px1 = PixelX(target, x1);
    const int py1 = PixelY(target, y1);
    const int px2 = PixelX(target, x2);
    const int py2 = PixelY(target, y2);
    target.ForeColor = colour;
    target.hDC().MoveToEx(px1, py1);
    target.hDC().LineTo(px2, py2);
  }
  if (Recording()) {
    AppendDrawRecord(ExportRecordLine("L").Single(x1).Single(y1).Single(x2).Single(y2));
  } else {
    ExportRecordLine::CheckFinite({x1, y1, x2, y2});
  }
  // Only the line colour is reset, since a line never sets the fill.
  if (Painting()) target.ForeColor = plat::vbBlack;
}

void DrawText(plat::DrawingSurface& target, float x, float y, int16_t angle, std::string_view text,
              int32_t colour) {
  StandardHandler handler("DrawText");
  // A text that goes to the record only needs no font.
  if (Painting()) {
    handler.Step([&] {
      // A new font for each call, sized by the device's vertical resolution; if this step fails,
      // CurrentTextFont raises in the later steps.
      TextFont = std::make_unique<CLogFont>();
      // The height is made for the surface written on: a printer's text has the same size on
      // paper as the screen's has on the screen.
      TextFont->Resolution(target.hDC().LogPixelsY());
      TextFont->LogFont(&target.Font);
    });
    handler.Step([&] {
      target.CurrentX = x;
      target.CurrentY = y;
      target.ForeColor = colour;
    });
    handler.Step([&] {
      CurrentTextFont().Rotation(angle);
      CurrentTextFont().LogFont(&target.Font);
    });
    handler.Step([&] {
      plat::DeviceContext& dc = target.hDC();
      // Restore's destructor reselects the replaced font even when Print raises; a replaced handle
      // of 0 is not reselected.
      const int32_t replaced = dc.SelectFont(CurrentTextFont().Handle());
      struct Restore {
        plat::DeviceContext& dc;
        int32_t font;
        ~Restore() {
          if (font != 0) dc.SelectFont(font);
        }
      } restore{dc, replaced};
      target.Print(text);
    });
    handler.Step([&] { target.ForeColor = plat::vbBlack; });
  }
  handler.Step([&] {
    // The height of "M" is recorded in surface units, and replays derive their font size from it.
    if (!Recording()) return ExportRecordLine::CheckFinite({x, y});
    AppendDrawRecord(ExportRecordLine("T")
                         .Single(x)
                         .Single(y)
                         .Integer(angle)
                         .Single(target.TextHeight("M"))
                         .Text(text));
  });
  // Dropping the font last leaves TextFont empty between calls.
  handler.Step([&] { TextFont.reset(); });
}

void DrawPolygon(plat::DrawingSurface& target, float x1, float y1, float x2, float y2, float x3, float y3,
                 float x4, float y4, int32_t fillColor, int32_t foreColor) {
  if (Painting()) {
    // The corners are kept in the given order, so crossing orders produce a self-intersecting
    // outline.
    const std::vector<plat::PixelPoint> points = {
        {PixelX(target, x1), PixelY(target, y1)},
        {PixelX(target, x2), PixelY(target, y2)},
        {PixelX(target, x3), PixelY(target, y3)},
        {PixelX(target, x4), PixelY(target, y4)},
    };
    target.FillStyle = plat::vbFSSolid;
    target.FillColor = fillColor;
    target.ForeColor = foreColor;
    target.hDC().Polygon(points);
  }
  if (Recording()) {
    AppendDrawRecord(ExportRecordLine("P")
                         .Single(x1)
                         .Single(y1)
                         .Single(x2)
                         .Single(y2)
                         .Single(x3)
                         .Single(y3)
                         .Single(x4)
                         .Single(y4)
                         .Long(fillColor));
  } else {
    ExportRecordLine::CheckFinite({x1, y1, x2, y2, x3, y3, x4, y4});
  }
  // Like DrawBox, only the colours are reset here, and the solid fill style stays.
  if (!Painting()) return;
  target.ForeColor = plat::vbBlack;
  target.FillColor = plat::vbWhite;
}

}  // namespace bym
