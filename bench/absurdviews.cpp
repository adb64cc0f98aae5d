// The four views of projects a file may hold but no warehouse has, each drawn once on the
// picture of the plan benchmark (1800 by 1000 pixels): a beam of 10 km, an area of 10 by 10 km,
// loads of a millimetre, a thousand cross aisles and 10 km of levels of an inch. Every view has to
// stay well under a second: what the picture cannot show is not drawn one by one.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/drawing/picturesurface.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace {

using namespace bym::ParamIndex;
using namespace bym::ResultIndex;

void View(benchmark::State& state, int view, const std::function<void(bym::ProjectRecord&)>& change) {
  bench::EnsureApplication();
  // The errors such layouts raise (counts beyond their integers) are ignored, as a user would.
  bench::SilentBoxes boxes;
  bym::ProjectWindowState window = bench::ComputedProject([&](bym::ProjectRecord& r) {
    r.GuidanceType = 1;
    change(r);
  });
  bym::ProjectRecord& record = bym::ProjectRecords[1];

  plat::PictureSurface picture(1800 * 15, 1000 * 15, 96);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView projectView{record, window, drawing, bym::ViewOptions::All(true)};
  for (auto _ : state) {
    bool printit = false;
    bym::DrawProjectView(projectView, view, printit);
    benchmark::DoNotOptimize(picture.image().constBits());
  }
}

void LongBeam(bym::ProjectRecord& r) { r.Params[BeamLength(1)] = 10000; }
void HugeArea(bym::ProjectRecord& r) {
  r.Params[AreaWidth] = 10000;
  r.Params[AreaDepth] = 10000;
}
void TinyLoads(bym::ProjectRecord& r) { r.Params[LoadWidth] = 0.001; }
void ManyCrossAisles(bym::ProjectRecord& r) {
  r.Params[AreaWidth] = 10000;
  r.Params[CrossAisleCount(0)] = 1000;
}
void TallArea(bym::ProjectRecord& r) {
  r.Params[AreaHeight] = 900;
  r.Params[FrameHeight] = 900;
  for (int k = 0; k <= 20; ++k) r.Params[LevelLoadHeight(k)] = 0.0254;
}

void DenseColumns(bym::ProjectRecord& r) {
  r.Params[AreaWidth] = 2000;
  r.Params[AreaDepth] = 2000;
  r.Params[ColumnSpacingX] = 0.05;
  r.Params[ColumnSpacingY] = 0.05;
  r.Params[ColumnSizeX] = 0.01;
  r.Params[ColumnSizeY] = 0.01;
}

#define VIEWS(name)                                                                              \
  void BM_##name##Plan(benchmark::State& s) { View(s, 1, name); }                               \
  void BM_##name##Front(benchmark::State& s) { View(s, 2, name); }                              \
  void BM_##name##End(benchmark::State& s) { View(s, 3, name); }                                \
  void BM_##name##Section(benchmark::State& s) { View(s, 4, name); }                            \
  BENCHMARK(BM_##name##Plan)->Unit(benchmark::kMillisecond)->Iterations(1);                     \
  BENCHMARK(BM_##name##Front)->Unit(benchmark::kMillisecond)->Iterations(1);                    \
  BENCHMARK(BM_##name##End)->Unit(benchmark::kMillisecond)->Iterations(1);                      \
  BENCHMARK(BM_##name##Section)->Unit(benchmark::kMillisecond)->Iterations(1);

VIEWS(LongBeam)
VIEWS(HugeArea)
VIEWS(TinyLoads)
VIEWS(ManyCrossAisles)
VIEWS(TallArea)
VIEWS(DenseColumns)

}  // namespace
