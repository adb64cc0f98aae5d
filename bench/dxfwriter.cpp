// The DXF writer drawing 100,000 lines and saving them, against Debian's ezdxf writing the same
// 100,000 lines into an R12 file, measured in the same run. The counter "times_faster" is
// ezdxf's time over the writer's; the goal is at least 100.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "output/dxf/dfxexport.h"
#include "platform/runtime/boxes.h"

namespace {

constexpr int kLines = 100000;

// Line k of the drawing, the same in both writers: short lines over a 370 by 113 ft grid.
constexpr const char* kLineFormula = "x = (k % 1000) * 0.37; y = (k // 1000) * 1.13";
void LineOf(int k, float& x, float& y) {
  x = static_cast<float>((k % 1000) * 0.37);
  y = static_cast<float>((k / 1000) * 1.13);
}

// "DXF file was saved to:" is answered at once.
class SilentBoxes : public plat::BoxBackend {
public:
  int messageBox(const plat::MessageBoxCall&) override { return plat::vbOK; }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int runDialog(const plat::DialogForm&, const plat::DialogHandler&) override { return 0; }
};

std::string ScratchFile(const char* name) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/bym-bench-dxf-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder + "/" + name;
}

// Seconds ezdxf takes to create the document, add the lines and save it, measured by itself
// (the interpreter's start is left out); nullopt when ezdxf cannot be run.
std::optional<double> EzdxfSeconds() {
  static const std::optional<double> seconds = []() -> std::optional<double> {
    const std::string script = std::string(R"(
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
    static int argc = 1;
    static char name[] = "bench_dxfwriter";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", QString::fromStdString(script), QString::fromStdString(ScratchFile("ezdxf.dxf"))});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) return std::nullopt;
    bool ok = false;
    const double value = python.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
  }();
  return seconds;
}

void DxfWriter100kLines(benchmark::State& state) {
  SilentBoxes boxes;
  plat::SetBoxBackend(&boxes);
  const std::string path = ScratchFile("writer.dxf");
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bym::DFX_Export dxf;
    dxf.DXF_SetLayer("RACKING");
    for (int k = 0; k < kLines; ++k) {
      float x, y;
      LineOf(k, x, y);
      dxf.DXF_Draw_Line("RACKING", x, y, 0, x + 2.5F, y + 0.75F, 0);
    }
    dxf.DXF_Save_To_File(path);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  plat::SetBoxBackend(nullptr);
  const double perRun = total / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  if (const std::optional<double> ezdxf = EzdxfSeconds()) {
    state.counters["ezdxf_s"] = *ezdxf;
    state.counters["times_faster"] = *ezdxf / perRun;
  } else {
    state.SkipWithError("ezdxf could not be run with /usr/bin/python3");
  }
}
BENCHMARK(DxfWriter100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
