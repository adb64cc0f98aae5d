/*
 * Implements the helpers shared by every view: option checks via the main window, conversion of
 * stored doubles to colours and counts, level load heights with a fallback to level 0, a bounded
 * walk along the column grid, and the ending of a view. FinishView runs its three steps through
 * the handler in order: print the picture, draw the title block, then end the print.
 */
#include "views/viewsupport.h"

#include <cmath>

#include "core/dimensions.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/titleblock.h"
#include "platform/runtime/numbers.h"
#include "platform/printer.h"
#include "views/projectview.h"

namespace bym::viewsupport {

bool Checked(ViewOption option) { return MainWindow != nullptr && MainWindow->ViewOptionChecked(option); }

int32_t Colour(double stored) {
  // Non-finite or out-of-range values return black before CLng can see them.
  if (!std::isfinite(stored) || stored < INT32_MIN || stored > INT32_MAX) return 0;
  return plat::CLng(stored);
}

double LevelLoadHeight(const ProjectRecord& record, int k) {
  // For example, k of 0 or 21 both read the level-0 parameter.
  return record.Params[ParamIndex::LevelLoadHeight(k >= 1 && k <= 20 ? k : 0)];
}

int16_t WholeCount(double stored) { return plat::CInt(stored); }

void WalkColumnLines(float first, double spacing, double limit, const std::function<void(float)>& draw) {
  // Negated comparison also rejects a NaN spacing.
  if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(first)) return;
  float at = first;
  for (int line = 0; line < kMaxColumnLines && at < limit; ++line) {
    draw(at);
    const float next = static_cast<float>(static_cast<double>(at) + spacing);
    // For example, at 1e8 a spacing of 1 rounds back to the same float, so the walk ends here
    // rather than at the cap.
    if (!(next > at)) return;
    at = next;
  }
}

void FinishView(ProjectView& view, StandardHandler& handler, bool printit, const std::string& revision) {
  handler.Step([&] {
    if (printit) plat::Printer().PaintPicture(view.frame.picWhse.Image(), 0, 0);
  });
  handler.Step([&] {
    if (!Checked(ViewOption::TitleBlock)) return;
    const std::string caption = GetScaleCaption(view.frame.DrawScale);
    // Printing draws onto the printer page; otherwise onto the picture.
    plat::DrawingSurface& target = printit ? static_cast<plat::DrawingSurface&>(plat::Printer()) : view.frame.picWhse;
    DrawTitleBlock(target, plat::CInt(view.window.MDINumber), caption, revision);
  });
  handler.Step([&] {
    if (!printit) return;
    plat::Printer().EndDoc();
    view.frame.picWhse.SetTop(0);
    view.frame.picWhse.SetLeft(0);
  });
}

}  // namespace bym::viewsupport
