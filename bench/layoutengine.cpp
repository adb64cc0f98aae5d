// One layout computation: the reference project, and a 300 m by 300 m area with building
// columns shown, cross aisles and 20 load levels.
#include <benchmark/benchmark.h>

#include "project/layoutengine.h"
#include "records/builtindefaults.h"

namespace {

using namespace bym::ParamIndex;
using namespace bym::ResultIndex;

bym::ProjectRecord DefaultProject() {
  bym::ProjectRecord record;
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  return record;
}

bym::ProjectRecord LargeProject() {
  bym::ProjectRecord record = DefaultProject();
  record.Params[AreaWidth] = 300;
  record.Params[AreaDepth] = 300;
  record.Params[CrossAisleCount(0)] = 4;
  record.Params[AreaHeight] = 35;
  record.Params[FrameHeight] = 35;
  record.GuidanceType = 1;
  return record;
}

// Computes once before timing and skips with an error when the LoadsHigh result is not `levels`,
// so a change to the defaults cannot go on timing a different layout. The record is taken by
// value, so each benchmark recomputes its own copy.
void Compute(benchmark::State& state, bym::ProjectRecord record, bool columns, double levels) {
  bym::ProjectWindowState window;
  bym::Recalculate(record, window, columns);
  if (record.Results[LoadsHigh] != levels) {
    state.SkipWithError("the project does not have the levels it is meant to have");
    return;
  }
  // Each iteration recalculates the same record and window again, and DoNotOptimize keeps the
  // results from being dropped.
  for (auto _ : state) {
    bym::Recalculate(record, window, columns);
    benchmark::DoNotOptimize(record.Results.data());
  }
  // Both counters come from the last computation.
  state.counters["segments"] = window.SegmentCount;
  state.counters["positions"] = record.Results[TotalPositions];
}

// The built-in project, computed without columns, is expected to have 4 load levels.
void BM_RecalculateDefaultProject(benchmark::State& state) { Compute(state, DefaultProject(), false, 4); }
BENCHMARK(BM_RecalculateDefaultProject)->Unit(benchmark::kMicrosecond);

// The 35 high area and frame are expected to give 20 levels.
void BM_Recalculate300By300WithColumns(benchmark::State& state) { Compute(state, LargeProject(), true, 20); }
BENCHMARK(BM_Recalculate300By300WithColumns)->Unit(benchmark::kMicrosecond);

}  // namespace
