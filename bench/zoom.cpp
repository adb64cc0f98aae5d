// Zooming the project window: the plan of a 200 by 100 area (three cross aisles, rails, the
// program's default drawing options) in a project window whose picture at zoom 1 is that of a
// maximized project window (1800 by 1000 pixels), zoomed in with Ctrl and the keypad's plus from
// zoom 1 to the highest zoom, 10, a tenth at a time, and out again to 1. Each step is the
// window's own redraw and the painting of what the window shows. Reported: the mean, median and
// slowest step each way, and the memory the process holds at the highest zoom and at most over
// the whole sweep (the program's whole resident memory, its libraries included).
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "core/modulestate.h"
#include "platform/keycodes.h"
#include "platform/runtime/events.h"
#include "tests/support/fakewindows.h"
#include "views/frmproject.h"

namespace {

using namespace bym::ParamIndex;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: the platform's input devices outlive a static application object.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  }
  return 0;
}

// Milliseconds of one zoom step: the key, the redraw it makes, the painting of the window.
double Step(bym::frmProject& window, int key) {
  const auto start = std::chrono::steady_clock::now();
  window.Form_KeyDown(key, plat::CtrlMask);
  window.repaint();
  plat::DoEvents();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}
double Most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BM_ZoomInAndOutOfThe200By100Plan(benchmark::State& state) {
  Application();
  bym::test::FakeMainWindow main;
  main.CheckOnly({bym::ViewOption::PalletOutlines, bym::ViewOption::UnusedSpace, bym::ViewOption::Dimensions,
                  bym::ViewOption::TitleBlock, bym::ViewOption::RackSections, bym::ViewOption::BuildingColumns});
  bym::MainWindow = &main;
  bench::ComputedProject([](bym::ProjectRecord& r) {
    r.Params[AreaWidth] = 200;
    r.Params[AreaDepth] = 100;
    r.Params[CrossAisleCount(0)] = 3;
    r.GuidanceType = 1;
  });
  bym::ProjectRecords[1].InUse = -1;

  bym::frmProject window(1, "");
  // A picture of 1800 by 1000 pixels at zoom 1: 98 % of the window's inner area.
  window.resize(1837, 1020);
  window.show();
  window.RedrawProjectView(1, false);
  window.repaint();

  std::vector<double> in, out;
  double atMost = 0;
  for (auto _ : state) {
    in.clear();
    out.clear();
    while (window.State().ZoomFactor < 10) in.push_back(Step(window, plat::vk::Add));
    atMost = StatusMegabytes("VmRSS");
    while (window.State().ZoomFactor > 1.05F) out.push_back(Step(window, plat::vk::Subtract));
  }
  state.counters["steps_each_way"] = static_cast<double>(in.size());
  state.counters["in_mean_ms"] = Mean(in);
  state.counters["in_median_ms"] = Median(in);
  state.counters["in_slowest_ms"] = Most(in);
  state.counters["out_mean_ms"] = Mean(out);
  state.counters["out_median_ms"] = Median(out);
  state.counters["out_slowest_ms"] = Most(out);
  state.counters["resident_MB_at_zoom_10"] = atMost;
  state.counters["peak_resident_MB"] = StatusMegabytes("VmHWM");
  bym::MainWindow = nullptr;
}
BENCHMARK(BM_ZoomInAndOutOfThe200By100Plan)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
