#pragma once
// The layout engine of a project window. From the parameters of the project record and the
// window's custom lists it lays the racking out along the width (runs between cross aisles,
// bays of load beams), upwards (load levels) and across the depth (aisles, rack rows, flues),
// rebuilds the window's SegmentTable and writes every count, length and area into Results.
// It touches no widget: what it needs of the project window comes in through the arguments.
#include <array>
#include <cstdint>
#include <functional>

#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym {

// The error location of the engine's standard handler.
inline constexpr const char* kRecalculateLocation = "frmProject - Recalculate";

// What the project window lends the engine while it computes.
struct RecalculateCallbacks {
  // Handles pending window events; called during the depth phase of large single-deep layouts
  // so the program stays responsive. The caller's IsBusy flag keeps these events from starting
  // another computation of the same window.
  std::function<void()> ProcessEvents;
  // The status bar read-out of the results, the last thing before the results are current.
  std::function<void()> PostStatusBar;
};

// The working values of one computation (beam types and run lengths indexed 1 to 3 as in the
// record, element 0 of R the length of one run). They live for one computation; the engine
// hands them back so the views and the tests can see how a layout came about.
struct LayoutWorkingValues {
  int r = 0;              // orientation element of the by-orientation parameters
  float depthLimit = 0;   // area depth + 0.0001
  std::array<int16_t, 4> L{};  // loads per beam of type t
  std::array<float, 4> C{};    // clear space between the loads on a beam of type t
  int16_t runs = 0;       // runs of bays per row between cross aisles
  float rackedWidth = 0;  // area width less every cross aisle
  float runWidth = 0;
  float bayPitch = 0;     // beam type 1 and one frame
  int16_t B0 = 0;         // bays of beam type 1 per run
  int32_t P0 = 0, N0 = 0;  // positions per level and frames per row before the extra bays
  float leftoverBeforeExtraBays = 0;
  std::array<int16_t, 4> B{};  // extra bays of beam type t
  int32_t P = 0;          // load positions of one row on one level
  int32_t N = 0;          // end frames of one row
  float leftover = 0;     // width left after the runs and the extra bays
  double n = 0;           // load levels
  std::array<float, 21> levelBase{};  // what the load of level k stands on (the floor or a beam top)
  float h = 0;            // top of the level stack
  double beamLevels = 0;
  std::array<int32_t, 4> BPR{};  // beams of type t per row
  std::array<float, 4> R{};      // R[0] one run, R[t] the extra bays of type t with their frames
  int16_t lostPerLine = 0;       // positions a row loses to one column line across the width
  int16_t rowNumber = 0, aisleNumber = 0, flueNumber = 0, doubleDeepFlueNumber = 0;
  int16_t spacersPerFlue = 0;
};

// Row spacers across one flue at one frame line: one every 96 inches of frame height above the
// first 48 inches, and one at least.
int16_t SpacersPerFlue(double frameHeight);

// The row spacers a rack row that is not deleted ties into the flue behind it (the segment before
// it), by its position code: a row facing its aisle behind a flue or a double-deep flue (3) takes
// `spacersPerFlue` at each of its `framesPerRow` frames, a double-deep back row (4) half as many,
// any other row none. Their sum over the rows is TotalRowSpacers.
double RowSpacers(int16_t rowKind, int16_t spacersPerFlue, int32_t framesPerRow);

// One layout computation of a project window: `record` is the window's ProjectRecords slot,
// `window` its state (custom lists, segments, ClearCustomValues, RecalculateRequired), and
// `displayBuildingColumns` the check mark of "Display Building Columns", read once at the start.
// Run-time errors go to the standard handler step by step (Retry repeats the step, Ignore goes
// on with the next); the computation always ends with PostStatusBar and RecalculateRequired = 2.
LayoutWorkingValues Recalculate(ProjectRecord& record, ProjectWindowState& window, bool displayBuildingColumns,
                                const RecalculateCallbacks& callbacks = {});

}  // namespace bym
