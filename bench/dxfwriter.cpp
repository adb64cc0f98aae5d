// The DXF writer against Debian's ezdxf: each writes the same 100,000 lines into an R12 file,
// the whole file (made, filled and saved), each in a fresh process of its own for every file
// and timed by that process itself (the start of the program or of the interpreter left out).
// One iteration is one pair; the counter "times_faster" is ezdxf's time over the writer's, to
// be read as the median over repetitions (--benchmark_repetitions=7). The goal is at least 100.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/benchsupport.h"
#include "output/dxf/dfxexport.h"

namespace {

constexpr int kLines = 100000;

// Line k of the drawing, the same in both writers: short lines over a 370 by 113 ft grid.
constexpr const char* kLineFormula = "x = (k % 1000) * 0.37; y = (k // 1000) * 1.13";
void LineOf(int k, float& x, float& y) {
  x = static_cast<float>((k % 1000) * 0.37);
  y = static_cast<float>((k / 1000) * 1.13);
}

void WriteWithDfxExport(const std::string& path) {
  bench::SilentBoxes boxes;
  bym::DFX_Export dxf;
  dxf.DXF_SetLayer("RACKING");
  for (int k = 0; k < kLines; ++k) {
    float x, y;
    LineOf(k, x, y);
    dxf.DXF_Draw_Line("RACKING", x, y, 0, x + 2.5F, y + 0.75F, 0);
  }
  dxf.DXF_Save_To_File(path);
}

// ezdxf times itself the same way: from making the document to the end of the save.
std::string EzdxfScript() {
  return std::string(R"(
import sys, time
import ezdxf
start = time.perf_counter()
doc = ezdxf.new("R12")
msp = doc.modelspace()
for k in range()") + std::to_string(kLines) + R"():
    )" + kLineFormula + R"(
    msp.add_line((x, y, 0), (x + 2.5, y + 0.75, 0), dxfattribs={"layer": "RACKING"})
doc.saveas(sys.argv[1])
print(time.perf_counter() - start)
)";
}

std::string ScratchFolder() {
  static const std::string folder = bench::MakeScratchFolder("dxf");
  return folder;
}

void DxfWriter100kLines(benchmark::State& state) {
  bench::EnsureApplication();
  const std::string ours = ScratchFolder() + "/writer.dxf";
  const std::string theirs = ScratchFolder() + "/ezdxf.dxf";
  double oursTotal = 0, theirsTotal = 0;
  for (auto _ : state) {
    const std::optional<double> writer = bench::FreshProcessSeconds("dfxexport", ours);
    const std::optional<double> ezdxf = bench::SecondsPrintedBy("/usr/bin/python3", {"-c", EzdxfScript(), theirs});
    if (!writer || !ezdxf) {
      state.SkipWithError(writer ? "ezdxf could not be run with /usr/bin/python3" : "the writer's run failed");
      break;
    }
    state.SetIterationTime(*writer);
    oursTotal += *writer;
    theirsTotal += *ezdxf;
  }
  if (oursTotal > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["writer_s"] = oursTotal / n;
    state.counters["ezdxf_s"] = theirsTotal / n;
    state.counters["times_faster"] = theirsTotal / oursTotal;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(ours)) / 1e6;
  }
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
}
BENCHMARK(DxfWriter100kLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one-run") {
    const std::string path = argv[3];
    return bench::ReportOneRun([&] { WriteWithDfxExport(path); });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(ScratchFolder());
  return 0;
}
