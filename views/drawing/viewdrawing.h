#pragma once
// What the four view drawings (plan, front, end, section) share: the project record, the
// window's segments and deleted rows, the picture set-up with its picture, the view's standard
// error handler, the drawing scale, the View options, the fixed colours and the end of every
// view. A drawing derives from it, sets up its picture, draws in small steps and finishes:
//
//   class EndDrawing : public ViewDrawing {
//   public:
//     EndDrawing(ProjectView& view, bool& printit) : ViewDrawing(view, printit, "frmProject - RedrawEndView") {}
//     void Draw() {
//       Step([&] { SetUpPicture(depth, height); });
//       Step([&] { Fill(X(0), frame_.OriginY, X(1), Y(0), kRed); });
//       Finish();
//     }
//   };
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/drawing/drawprimitives.h"
#include "core/errorhandler.h"
#include "core/viewoptions.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/units.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"
#include "views/drawing/projectview.h"

namespace bym {

// A count held in a result (levels, runs, bays) as a whole number, halves to even.
int16_t WholeCount(double stored);

class ViewDrawing {
public:
  virtual ~ViewDrawing() = default;

  // The fixed colours of the views (&HBBGGRR).
  static constexpr int32_t kWhite = 0xFFFFFF;
  static constexpr int32_t kBlack = 0;
  static constexpr int32_t kGreen = 0xFF00;
  static constexpr int32_t kRed = 0xFF;
  static constexpr int32_t kFlueGrey = 0xE0E0E0;

  // The bracing of an end frame, metres: the first brace above the floor, the pitch from brace
  // to brace, and the depth of a brace.
  static constexpr double kFirstBrace = 4 * plat::kMetresPerInch;
  static constexpr double kBracePitch = 48 * plat::kMetresPerInch;
  static constexpr double kBraceDepth = 2 * plat::kMetresPerInch;

  // Whether a View option was checked when the drawing started.
  bool Checked(ViewOption option) const { return view_.options[option]; }

  // Runs a whole drawing under the view's handler: an error that escapes its steps (a figure
  // too large for a count or a picture position) is reported like theirs and ends the drawing,
  // in the program and in the tools alike.
  void Run(const std::function<void()>& draw) { handler_.Step(draw); }

protected:
  // A view, under a standard handler of its own at `location` ("frmProject - RedrawPlanView").
  ViewDrawing(ProjectView& view, bool& printit, const char* location);
  // A part of a view (the plan's guidance), on the view's own handler.
  ViewDrawing(ProjectView& view, bool& printit, StandardHandler& handler);

  double Par(int index) const { return rec_.Params[index]; }
  double Res(int index) const { return rec_.Results[index]; }
  // Segment j (1 to SegmentCount) of the window's last layout computation.
  const LayoutSegment& Segment(int j) const { return win_.SegmentTable.at(static_cast<size_t>(j)); }
  bool RowDeleted(int16_t row) const { return win_.IsRowDeleted(row); }
  bool Step(const std::function<void()>& body) { return handler_.Step(body); }

  // A colour parameter as the views draw it: the stored value to the nearest whole number
  // (halves to even); a value that is no colour at all draws black.
  int32_t ColourOf(int param) const;
  // The load height of level k: levels 1 to 20 their own, any other the default (level 0).
  double LevelLoadHeight(int k) const;

  // The near faces of the building column lines along the width and across the depth of the
  // area, metres, below `limit` (project/columnlines.h).
  std::vector<float> ColumnLinesAlongWidth(double limit) const;
  std::vector<float> ColumnLinesAcrossDepth(double limit) const;

  // The picture set-up for a drawing of `width` by `height` metres; the scale follows from it
  // (a part of a view starts with the scale its view set up).
  void SetUpPicture(float width, float height);
  // Picture position of a place `metres` from the left edge of the drawing.
  float X(double metres) const { return plat::CSng(frame_.OriginX + metres * s_); }
  // Picture position of a place `metres` from the top edge, in a plan.
  float AtDepth(double metres) const { return plat::CSng(frame_.OriginY + metres * s_); }
  // Picture position of a height above the floor, in an elevation (the front and end views).
  float AtHeight(double metres) const { return plat::CSng(frame_.OriginY + frame_.DrawHeight - metres * s_); }

  // A rectangle of one colour, and a rectangle filled and outlined as `style` says.
  void Fill(float x1, float y1, float x2, float y2, int32_t colour) {
    DrawBox(Pic(), x1, y1, x2, y2, colour, colour, kFilledBox);
  }
  void Box(float x1, float y1, float x2, float y2, int32_t fill, int32_t outline, BoxStyle style = kFilledBox) {
    DrawBox(Pic(), x1, y1, x2, y2, fill, outline, style);
  }

  // The surface drawn on: the window's picture, or for a confirmed print the printer's page.
  plat::DrawingSurface& Pic() const { return frame_.Surface(); }

  // Whether a walk along a row of shapes goes on to one that starts at picture x `x`. Past the
  // surface's right edge `edge` (racking counted beyond the area) nothing is painted, the picture
  // showing nothing there; while an export is recorded the walk goes on in the record alone,
  // `pastEdge` holding that until it ends.
  static bool GoesOnAt(float x, float edge, std::optional<ShapeOutputScope>& pastEdge) {
    if (x <= edge || pastEdge) return true;
    if (!Recording()) return false;
    pastEdge.emplace(ShapeOutput::RecordOnly);
    return true;
  }

  // The end of every view: the title block (when its option is on) on the surface drawn on; a
  // print then ends its document, and the picture goes back to the window's top-left corner.
  void Finish();

private:
  std::optional<StandardHandler> ownHandler_;

protected:
  ProjectView& view_;
  ProjectRecord& rec_;
  const ProjectWindowState& win_;
  ProjectPicture& frame_;          // the picture set-up: DrawScale, OriginX, OriginY, DrawHeight
  bool& printit_;
  StandardHandler& handler_;
  std::string revision_;           // the title block's revision, from the print output set-up
  double s_;                       // DrawScale: picture units per metre
};

}  // namespace bym
