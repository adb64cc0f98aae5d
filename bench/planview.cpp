// One redraw of the plan view on an offscreen picture the size of a maximized project window
// (1800 by 1000 pixels): a 200 by 100 area with its building columns, the rails or the wire of
// its guidance, pallet outlines, the grid, the dimension lines and the title block, and a 400 by
// 400 area; each on screen and while the export record is written, so that the cost of the
// record shows on its own.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/benchsupport.h"
#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/drawing/picturesurface.h"
#include "platform/runtime/paths.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace {

using namespace bym::ParamIndex;
using namespace bym::ResultIndex;

void PlanView(benchmark::State& state, int16_t guidance, double width, double depth, bool recording) {
  bench::EnsureApplication();
  bym::ProjectWindowState window = bench::ComputedProject([&](bym::ProjectRecord& r) {
    r.Params[AreaWidth] = width;
    r.Params[AreaDepth] = depth;
    r.Params[CrossAisleCount(0)] = 3;
    r.GuidanceType = guidance;
  });
  bym::ProjectRecord& record = bym::ProjectRecords[1];

  plat::PictureSurface picture(1800 * 15, 1000 * 15, 96);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView view{record, window, drawing, bym::ViewOptions::All(true)};
  const std::string path = plat::JoinPath(plat::UserTempFolder(), "bench-planview.tmp");
  for (auto _ : state) {
    if (recording) bym::DrawRecordFile = bym::ExportRecordFile::Open(path);
    bool printit = false;
    bym::RedrawPlanView(view, printit);
    benchmark::DoNotOptimize(picture.image().constBits());
    if (recording) {
      bym::DrawRecordFile->Close();
      bym::DrawRecordFile.reset();
    }
  }
  if (recording) std::remove(path.c_str());
  state.counters["segments"] = window.SegmentCount;
  state.counters["positions"] = record.Results[TotalPositions];
}

void BM_PlanView200By100WithRails(benchmark::State& state) { PlanView(state, 1, 200, 100, false); }
BENCHMARK(BM_PlanView200By100WithRails)->Unit(benchmark::kMillisecond);

void BM_PlanView200By100WithWire(benchmark::State& state) { PlanView(state, 2, 200, 100, false); }
BENCHMARK(BM_PlanView200By100WithWire)->Unit(benchmark::kMillisecond);

void BM_PlanView400By400WithRails(benchmark::State& state) { PlanView(state, 1, 400, 400, false); }
BENCHMARK(BM_PlanView400By400WithRails)->Unit(benchmark::kMillisecond);

void BM_PlanView200By100WithRailsRecording(benchmark::State& state) { PlanView(state, 1, 200, 100, true); }
BENCHMARK(BM_PlanView200By100WithRailsRecording)->Unit(benchmark::kMillisecond);

void BM_PlanView200By100WithWireRecording(benchmark::State& state) { PlanView(state, 2, 200, 100, true); }
BENCHMARK(BM_PlanView200By100WithWireRecording)->Unit(benchmark::kMillisecond);

void BM_PlanView400By400WithRailsRecording(benchmark::State& state) { PlanView(state, 1, 400, 400, true); }
BENCHMARK(BM_PlanView400By400WithRailsRecording)->Unit(benchmark::kMillisecond);

}  // namespace
