// The equipment tables numbered for saving, at three sizes up to the largest table a file may
// hold: every row with its own identifier, every row with the same one (each later row repaired
// with a new identifier), and rows with the largest identifier there can be (each new one the
// lowest free identifier).
#include <benchmark/benchmark.h>

#include <limits>

#include "records/equipmenttables.h"

namespace {

bym::EquipmentTables Tables(int64_t rows, int32_t (*identifier)(int64_t)) {
  bym::EquipmentTables tables;
  for (int64_t k = 0; k < rows; ++k) {
    bym::EquipmentRecord row;
    row.Description = "Row";
    row.EquipmentId = identifier(k);
    tables.Tables[static_cast<size_t>(k % 3)].push_back(row);
  }
  return tables;
}

void Number(benchmark::State& state, int32_t (*identifier)(int64_t)) {
  const bym::EquipmentTables tables = Tables(state.range(0), identifier);
  for (auto _ : state) {
    bym::EquipmentTables numbered = tables;
    benchmark::DoNotOptimize(bym::EquipmentTableRecords(numbered));
  }
  state.SetComplexityN(state.range(0));
}

void BM_EquipmentSaveDistinct(benchmark::State& state) {
  Number(state, [](int64_t k) { return static_cast<int32_t>(k + 1); });
}
void BM_EquipmentSaveAllDuplicates(benchmark::State& state) {
  Number(state, [](int64_t) { return 7; });
}
void BM_EquipmentSaveAtTheTop(benchmark::State& state) {
  Number(state, [](int64_t k) { return k == 0 ? std::numeric_limits<int32_t>::max() : 0; });
}
BENCHMARK(BM_EquipmentSaveDistinct)->Arg(2048)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EquipmentSaveAllDuplicates)->Arg(2048)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EquipmentSaveAtTheTop)->Arg(2048)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
