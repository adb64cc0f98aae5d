// The whole export of a plan view, as the Export command runs it: the plan (building columns,
// rails, pallet outlines, grid, dimensions, title block) of a square area of 400, 800 and
// 1,524 m (5,000 ft, the largest the editor takes), redrawn at zoom 1 on a picture the size of a
// maximized project window that keeps its drawing as shapes, as the project window's does,
// while its export record is written, then the record replayed into a DXF drawing or a PDF
// document. The box that tells where the file went is answered at once.
//
// The record holds every shape of the plan (each pallet its own outline) while the picture
// paints what it cannot show apart as one: time and memory are to grow with the shapes recorded
// and with nothing else. Counters of each run:
//   shapes       lines of the export record
//   us_per_shape the export's time over its shapes
//   record_MiB, file_MiB  the sizes of the record and of the DXF or PDF file
//   rise_MiB     how far the process's resident memory rose during the export above what it
//                held before (the high-water mark is set back before each run), which stays the
//                same for the larger drawings: the record, the DXF writer and the PDF writer
//                stream, and nothing holds the whole drawing
//   peak_MiB     the process's resident memory at its highest during the export; what it holds
//                besides is the window's picture, which keeps what it paints as shapes (the
//                screen's drawing, whose shapes closer than a pixel are painted as one)
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/benchsupport.h"
#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "platform/drawing/picturesurface.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace {

using namespace bym::ParamIndex;

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;  // kB
  }
  return 0;
}

// Sets the process's high-water mark of resident memory back to what it holds now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double FileMiB(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1 << 20) : 0;
}

double LineCount(const std::string& path) {
  bym::ExportRecordReader reader(path);
  bym::ExportRecordLine line("");
  double lines = 0;
  while (reader.ReadLine(line)) lines += 1;
  return lines;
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
  plat::PictureSurface picture(1800 * 15, 1000 * 15, 96, plat::PictureStorage::Shapes);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView view{bym::ProjectRecords[1], window, drawing, bym::ViewOptions::All(true)};
  // The window shows the plan before it is exported.
  bool shown = false;
  bym::RedrawPlanView(view, shown);
  const std::string folder = bench::MakeScratchFolder("exportplan");
  const std::string record = folder + "/EXPORT.TMP";
  const std::string out = folder + (pdf ? "/plan.pdf" : "/plan.dxf");
  double rise = 0, peak = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    const double before = StatusMiB("VmRSS");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    bym::DrawRecordFile = bym::ExportRecordFile::Open(record);
    bool printit = false;
    bym::RedrawPlanView(view, printit);
    if (pdf) {
      bym::ExportRecordToPdf(record, out, false, bym::PdfDocumentNamesOf(bym::ProjectRecords[1]));
    } else {
      bym::ExportRecordToDxf(record, out);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    peak = std::max(peak, StatusMiB("VmHWM"));
    rise = std::max(rise, StatusMiB("VmHWM") - before);
    state.ResumeTiming();
  }
  const double shapes = LineCount(record);
  state.counters["shapes"] = shapes;
  state.counters["us_per_shape"] = seconds * 1e6 / (shapes * static_cast<double>(state.iterations()));
  state.counters["record_MiB"] = FileMiB(record);
  state.counters["file_MiB"] = FileMiB(out);
  state.counters["rise_MiB"] = rise;
  state.counters["peak_MiB"] = peak;
  std::remove(record.c_str());
  std::remove(out.c_str());
  std::remove(folder.c_str());
}

#define EXPORTS(side)                                                                              \
  void BM_ExportPlan##side##To##Dxf(benchmark::State& s) { ExportPlan(s, side, false); }          \
  void BM_ExportPlan##side##To##Pdf(benchmark::State& s) { ExportPlan(s, side, true); }           \
  BENCHMARK(BM_ExportPlan##side##To##Dxf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2); \
  BENCHMARK(BM_ExportPlan##side##To##Pdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

EXPORTS(400)
EXPORTS(800)
EXPORTS(1524)

}  // namespace
