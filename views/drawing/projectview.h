#pragma once
// The four views of a project window: plan, front, end and section. Each draws one project onto
// the window's picture from scratch, on screen or for a printed page, from the project record,
// the window's segment table and deleted rows, the drawing frame that the picture set-up fits
// and the View options the window that starts the drawing hands it. No widget is needed: the picture is any drawing
// surface, so the views draw the same on screen, on the printer and on a recording surface.
#include <cstdint>

#include "platform/drawing/drawingsurface.h"
#include "core/viewoptions.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"
#include "views/drawing/projectpicture.h"

namespace bym {

// What a view draws from and onto.
struct ProjectView {
  ProjectRecord& record;              // ProjectRecords(MDINumber) of the window
  const ProjectWindowState& window;   // MDINumber, SegmentTable, SegmentCount, RowDeleted
  ProjectPicture& frame;              // picWhse, the picture set-up, grid and dimension lines, the
                                      // drawing state DrawScale, OriginX, OriginY and DrawHeight
  ViewOptions options;                // the View menu's check marks when the drawing started
};

// `Printit` asks for a printed page; the picture set-up clears it when the user cancels the print
// output set-up, and the view then finishes as a drawing on screen. Each carries the standard
// error handler of the project window ("frmProject - RedrawPlanView" and so on).
void RedrawPlanView(ProjectView& view, bool& Printit);
void RedrawFrontView(ProjectView& view, bool& Printit);
void RedrawEndView(ProjectView& view, bool& Printit);
void ReDrawSectionView(ProjectView& view, bool& Printit);

// View 1 plan, 2 front, 3 end, 4 section; any other number draws nothing.
void DrawProjectView(ProjectView& view, int32_t viewType, bool& Printit);

}  // namespace bym
