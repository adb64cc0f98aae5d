/*
 * The steps every view drawing shares. The constructors bind the record, the window and the
 * picture set-up. SetUpPicture must run before any position is computed, because it fills the
 * scale s_ that X, AtDepth and AtHeight use. Finish ends every view: the title block first, then
 * the end of a print.
 */
#include "views/drawing/viewdrawing.h"

#include <cmath>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "core/drawing/titleblock.h"
#include "platform/drawing/printersurface.h"
#include "project/columnlines.h"

namespace bym {

int16_t WholeCount(double stored) { return plat::CInt(stored); }

// ownHandler_ is declared before handler_, so it already exists when handler_ binds to it; s_
// stays 0 until SetUpPicture.
ViewDrawing::ViewDrawing(ProjectView& view, bool& printit, const char* location)
    : ownHandler_(std::in_place, location), view_(view), rec_(view.record), win_(view.window), frame_(view.frame),
      printit_(printit), handler_(*ownHandler_), s_(0) {}

ViewDrawing::ViewDrawing(ProjectView& view, bool& printit, StandardHandler& handler)
    : view_(view), rec_(view.record), win_(view.window), frame_(view.frame), printit_(printit), handler_(handler),
      s_(view.frame.DrawScale) {}

int32_t ViewDrawing::ColourOf(int param) const {
  const double stored = Par(param);
  // A NaN, an infinity or any value beyond the int32 range gives black (0) instead of being
  // converted.
  if (!std::isfinite(stored) || stored < INT32_MIN || stored > INT32_MAX) return 0;
  return plat::CLng(stored);
}

double ViewDrawing::LevelLoadHeight(int k) const {
  // A level outside 1 to 20, such as 21, reads the level-0 default.
  return rec_.Params[ParamIndex::LevelLoadHeight(k >= 1 && k <= 20 ? k : 0)];
}

std::vector<float> ViewDrawing::ColumnLinesAlongWidth(double limit) const {
  using namespace ParamIndex;
  // The walk starts at the first column's near face: a centre of 5 m and a size of 0.4 m start it
  // at 4.8 m.
  return WalkColumnLines(plat::CSng(Par(FirstColumnX) - Par(ColumnSizeX) / 2), Par(ColumnSpacingX), limit).lines;
}

std::vector<float> ViewDrawing::ColumnLinesAcrossDepth(double limit) const {
  using namespace ParamIndex;
  return WalkColumnLines(plat::CSng(Par(FirstColumnY) - Par(ColumnSizeY) / 2), Par(ColumnSpacingY), limit).lines;
}

void ViewDrawing::SetUpPicture(float width, float height) {
  frame_.InitializePictureBox(width, height, printit_, revision_, view_.options);
  // The scale is read after the set-up, because the set-up rewrites DrawScale.
  s_ = frame_.DrawScale;
}

void ViewDrawing::Finish() {
  handler_.Step([&] {
    if (!Checked(ViewOption::TitleBlock)) return;
    const std::string caption = GetScaleCaption(frame_.DrawScale);
    DrawTitleBlock(Pic(), plat::CInt(win_.MDINumber), caption, revision_, win_.FileName);
  });
  // The window is back at home before the printer writes the document, which may fail (a full
  // disk) and be retried.
  handler_.Step([&] {
    if (!printit_) return;
    // The print target is dropped first, so that any later drawing goes to picWhse again.
    frame_.EndPrint();
    frame_.picWhse.SetTop(0);
    frame_.picWhse.SetLeft(0);
    plat::Printer().EndDoc();
  });
}

}  // namespace bym
