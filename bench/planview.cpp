// One redraw of the plan view on an offscreen picture the size of a maximized project window
// (1800 by 1000 pixels): a 200 m by 100 m area with its building columns, the rails or the wire
// of its guidance, pallet outlines, the grid, the dimension lines and the title block.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/modulestate.h"
#include "platform/drawing/picturesurface.h"
#include "project/layoutengine.h"
#include "project/record/builtindefaults.h"
#include "tests/support/fakewindows.h"
#include "views/projectpicture.h"
#include "views/projectview.h"

namespace {

using namespace bym::ParamIndex;
using namespace bym::ResultIndex;

// Text needs an application object; nothing is shown.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_planview";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
  }
}

void PlanView(benchmark::State& state, int16_t guidance) {
  EnsureApplication();
  bym::test::FakeMainWindow main;  // every View option on
  bym::MainWindow = &main;
  bym::ProjectRecords.assign(2, bym::ProjectRecord{});
  bym::ProjectRecord& record = bym::ProjectRecords[1];
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  record.Params[AreaWidth] = 200;
  record.Params[AreaDepth] = 100;
  record.Params[CrossAisleCount(0)] = 3;
  record.GuidanceType = guidance;
  bym::ProjectWindowState window;
  window.MDINumber = 1;
  window.ResetCustomLists();
  bym::Recalculate(record, window, true);

  plat::PictureSurface picture(1800 * 15, 1000 * 15, 96);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView view{record, window, drawing};
  for (auto _ : state) {
    bool printit = false;
    bym::RedrawPlanView(view, printit);
    benchmark::DoNotOptimize(picture.image().constBits());
  }
  state.counters["segments"] = window.SegmentCount;
  state.counters["positions"] = record.Results[TotalPositions];
  bym::MainWindow = nullptr;
}

void BM_PlanView200By100WithRails(benchmark::State& state) { PlanView(state, 1); }
BENCHMARK(BM_PlanView200By100WithRails)->Unit(benchmark::kMillisecond);

void BM_PlanView200By100WithWire(benchmark::State& state) { PlanView(state, 2); }
BENCHMARK(BM_PlanView200By100WithWire)->Unit(benchmark::kMillisecond);

}  // namespace
