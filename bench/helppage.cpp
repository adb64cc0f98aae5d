// A help page of one long word (no place to break a line in it) opened in the help page window
// and shown: read from its file, laid out and painted at the window's size. Its time follows the
// page's length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>

#include <string>

#include "bench/benchsupport.h"
#include "help/frmcommonhelpscreen.h"
#include "platform/controls/richtextbox.h"
#include "platform/runtime/filereplacement.h"

namespace {

void BM_HelpPageOfOneLongWord(benchmark::State& state) {
  bench::EnsureApplication();
  const bench::SilentBoxes boxes;
  static const std::string folder = bench::MakeScratchFolder("help");
  const std::string page = folder + "/longword.byq";
  plat::ReplaceFile(page, "{\\rtf1 " + std::string(static_cast<size_t>(state.range(0)), 'W') + "\\par}");
  for (auto _ : state) {
    bym::frmCommonHelpScreen window;
    window.ReadOnly = true;
    window.HelpFileName = page;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.rtfText->document()->size());
    window.hide();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HelpPageOfOneLongWord)
    ->Arg(62500)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
