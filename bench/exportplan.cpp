// The whole export of a plan view, as the Export command runs it: the plan of a 400 by 400 area
// (building columns, rails, pallet outlines, grid, dimensions, title block; for the DXF drawing
// also of an 800 by 800 area) redrawn at zoom 1 on
// a picture the size of a maximized project window while its export record is written, then the
// record replayed into a DXF drawing or a PDF document. The box that tells where the DXF file
// went is answered at once. The counter "peak_RSS_MiB" is the process's high-water mark of
// memory after the runs: run one benchmark at a time (--benchmark_filter) to see that it stays
// the same for the larger drawing, the writers not holding the drawing whole.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/benchsupport.h"
#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "core/mainwindowapi.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "platform/drawing/picturesurface.h"
#include "platform/runtime/paths.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace {

using namespace bym::ParamIndex;

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void ExportPlan(benchmark::State& state, double side, bool pdf) {
  bench::EnsureApplication();
  bench::SilentBoxes boxes;
  bym::ProjectWindowState window = bench::ComputedProject([&](bym::ProjectRecord& r) {
    r.Params[AreaWidth] = side;
    r.Params[AreaDepth] = side;
    r.Params[CrossAisleCount(0)] = 3;
    r.GuidanceType = 1;
  });
  plat::PictureSurface picture(1800 * 15, 1000 * 15, 96);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView view{bym::ProjectRecords[1], window, drawing, bym::ViewOptions::All(true)};
  const std::string record = plat::JoinPath(plat::UserTempFolder(), "bench-exportplan.tmp");
  const std::string out = plat::JoinPath(plat::UserTempFolder(), pdf ? "bench-exportplan.pdf" : "bench-exportplan.dxf");
  for (auto _ : state) {
    bym::DrawRecordFile = bym::ExportRecordFile::Open(record);
    bool printit = false;
    bym::RedrawPlanView(view, printit);
    if (pdf) {
      bym::ExportRecordToPdf(record, out, false, bym::PdfDocumentNamesOf(bym::ProjectRecords[1]));
    } else {
      bym::ExportRecordToDxf(record, out);
    }
  }
  state.counters["peak_RSS_MiB"] = PeakMiB();
  std::remove(record.c_str());
  std::remove(out.c_str());
}

void BM_ExportPlan400By400ToDxf(benchmark::State& state) { ExportPlan(state, 400, false); }
BENCHMARK(BM_ExportPlan400By400ToDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPlan800By800ToDxf(benchmark::State& state) { ExportPlan(state, 800, false); }
BENCHMARK(BM_ExportPlan800By800ToDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPlan400By400ToPdf(benchmark::State& state) { ExportPlan(state, 400, true); }
BENCHMARK(BM_ExportPlan400By400ToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
