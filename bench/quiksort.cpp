// The records of a file sorted as QUIKSORT sorts them, at three sizes each: one-byte records in a
// random order, in memory and in sixteen runs merged through a file; and four-byte records in an
// order that drives a middle-pivot quicksort to its worst case.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "toolslib/middlepivotsort.h"
#include "toolslib/recordsort.h"

namespace {

// Anonymous files in the temporary folder, gone when closed.
int Unnamed() { return ::open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }

std::string RandomBytes(size_t size) {
  std::mt19937 random(5);
  std::string bytes(size, ' ');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// An order that drives the middle-pivot quicksort to its worst case: the sort is run on records
// whose values are fixed only as the comparisons need them, each pivot the smallest of the values
// still open (McIlroy's adversary); the values it settled on are the order.
std::string MiddlePivotKiller(size_t records) {
  const auto open = static_cast<uint32_t>(records);
  std::vector<uint32_t> value(records, open), at(records);
  for (size_t k = 0; k < records; ++k) at[k] = static_cast<uint32_t>(k);
  uint32_t fixed = 0, candidate = 0;
  const auto compare = [&](uint32_t x, uint32_t y) {
    if (value[x] == open && value[y] == open) value[x == candidate ? x : y] = fixed++;
    if (value[x] == open) candidate = x;
    else if (value[y] == open) candidate = y;
    return value[x] < value[y] ? -1 : value[x] > value[y] ? 1 : 0;
  };
  zortools::MiddlePivotSort(
      0, static_cast<int64_t>(records) - 1, true, [&](int64_t k) { return at[static_cast<size_t>(k)]; },
      [&](int64_t k, uint32_t pivot) { return compare(at[static_cast<size_t>(k)], pivot); },
      [&](int64_t i, int64_t j) { std::swap(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]); });
  std::string bytes;
  for (uint32_t& v : value) {
    if (v == open) v = fixed++;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
  }
  return bytes;
}

void Sort(benchmark::State& state, const std::string& bytes, int64_t length, size_t bound) {
  const int source = Unnamed(), target = Unnamed();
  if (source < 0 || target < 0 || ::pwrite(source, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    state.SkipWithError("no temporary file");
    return;
  }
  const int64_t count = static_cast<int64_t>(bytes.size()) / length;
  for (auto _ : state) {
    zortools::recordsort::SortRecords(source, target, count, length, true, bound,
                                      std::filesystem::temp_directory_path().string());
  }
  ::close(source);
  ::close(target);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetComplexityN(count);
}

void BM_QuikSortOneByteRecords(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  Sort(state, RandomBytes(size), 1, zortools::recordsort::kMemoryBound);
}
void BM_QuikSortOneByteRecordsInRuns(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  Sort(state, RandomBytes(size), 1, size * 5 / 16);  // five bytes a record with its index
}
void BM_QuikSortMiddlePivotKiller(benchmark::State& state) {
  const auto records = static_cast<size_t>(state.range(0));
  Sort(state, MiddlePivotKiller(records), 4, zortools::recordsort::kMemoryBound);
}
BENCHMARK(BM_QuikSortOneByteRecords)->RangeMultiplier(4)->Range(256 << 10, 4 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_QuikSortOneByteRecordsInRuns)->RangeMultiplier(4)->Range(256 << 10, 4 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_QuikSortMiddlePivotKiller)->RangeMultiplier(4)->Range(8 << 10, 128 << 10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace
