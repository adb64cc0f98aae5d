#pragma once
// What every view shares: the View options as the views read them, the colour and
// level-height rules, and the walk along one direction of the building column grid.
#include <cstdint>
#include <functional>
#include <string>

#include "core/mainwindowapi.h"
#include "project/record/projectrecord.h"

namespace bym {
struct ProjectView;
class StandardHandler;
}  // namespace bym

namespace bym::viewsupport {

inline constexpr double kInch = 0.0254;

// The fixed colours of the views (&HBBGGRR).
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kBlack = 0;
inline constexpr int32_t kGreen = 0xFF00;
inline constexpr int32_t kRed = 0xFF;
inline constexpr int32_t kFlueGrey = 0xE0E0E0;

// No building has more column lines than this in one direction (the layout engine refuses such
// a grid too); a walk stops there rather than keep the program busy for minutes on a damaged
// file.
inline constexpr int kMaxColumnLines = 10000;

// The check mark of a View option as the main window shows it now; all off without a main
// window.
bool Checked(ViewOption option);

// A colour parameter as the views draw it: the stored value to the nearest whole number
// (halves to even); a value that is no colour at all draws black.
int32_t Colour(double stored);

// The load height of level k: levels 1 to 20 their own, any other the default (level 0).
double LevelLoadHeight(const ProjectRecord& record, int k);

// A count held in a result (levels, runs) as a whole number, halves to even.
int16_t WholeCount(double stored);

// Walks one direction of the column grid: `draw` gets each position from `first` on, adding
// `spacing` (stored in single precision after each step), while the position is below `limit`.
// A spacing of zero or less (possible only in a file written elsewhere) or one too small to move
// the position draws no column at all, so the walk always ends; so does a grid of more than
// kMaxColumnLines lines.
void WalkColumnLines(float first, double spacing, double limit, const std::function<void(float)>& draw);

// The end of every view: for a print the picture goes onto the printer page; the title block
// (when its option is on) onto the page or into the picture; a print then ends its document
// and the picture goes back to the window's top-left corner.
void FinishView(ProjectView& view, StandardHandler& handler, bool printit, const std::string& revision);

}  // namespace bym::viewsupport
