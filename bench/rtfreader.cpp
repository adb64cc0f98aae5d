// Help pages loaded into the rich-text box as the help page window loads them, at three sizes
// each: runs of text each in its own font of the font table (also saved again), each in its own
// colour of the colour table, and a page of nothing but paragraph marks. Loading and saving grow
// with the page.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchsupport.h"
#include "platform/controls/richtextbox.h"

namespace {

std::string RunsInDistinctFonts(int64_t fonts) {
  std::string table = "{\\fonttbl", text;
  for (int64_t k = 0; k < fonts; ++k) {
    table += "{\\f" + std::to_string(k) + " F" + std::to_string(k) + ";}";
    text += "\\f" + std::to_string(k) + " w";
  }
  return "{\\rtf1\\ansi" + table + "}" + text + "\\par}";
}

std::string RunsInDistinctColours(int64_t colours) {
  std::string table = "{\\colortbl;", text;
  for (int64_t k = 0; k < colours; ++k) {
    table += "\\red" + std::to_string(k % 256) + "\\green" + std::to_string(k / 256 % 256) + "\\blue" +
             std::to_string(k / 65536 % 256) + ";";
    text += "\\cf" + std::to_string(k + 1) + " w";
  }
  return "{\\rtf1\\ansi" + table + "}" + text + "\\par}";
}

std::string ParagraphMarks(int64_t bytes) {
  std::string page = "{\\rtf1 ";
  page.reserve(static_cast<size_t>(bytes) + 16);
  while (static_cast<int64_t>(page.size()) < bytes) page += "\\par";
  return page + "}";
}

void Load(benchmark::State& state, const std::string& page) {
  bench::EnsureApplication();
  for (auto _ : state) {
    plat::RichTextBox box;
    box.SetTextRTF(page);
    benchmark::DoNotOptimize(box.document()->characterCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.SetComplexityN(state.range(0));
}

// The page written back as the box saves it.
void Save(benchmark::State& state, const std::string& page) {
  bench::EnsureApplication();
  plat::RichTextBox box;
  box.SetTextRTF(page);
  for (auto _ : state) benchmark::DoNotOptimize(box.TextRTF());
  state.SetComplexityN(state.range(0));
}

void BM_RtfRunsInDistinctFonts(benchmark::State& state) { Load(state, RunsInDistinctFonts(state.range(0))); }
void BM_RtfSaveRunsInDistinctFonts(benchmark::State& state) { Save(state, RunsInDistinctFonts(state.range(0))); }
void BM_RtfRunsInDistinctColours(benchmark::State& state) { Load(state, RunsInDistinctColours(state.range(0))); }
void BM_RtfParagraphMarks(benchmark::State& state) { Load(state, ParagraphMarks(state.range(0))); }
BENCHMARK(BM_RtfRunsInDistinctFonts)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RtfSaveRunsInDistinctFonts)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RtfRunsInDistinctColours)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RtfParagraphMarks)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
