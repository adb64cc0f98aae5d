// The registry file read and changed, at three sizes: keys many and wide, and chains of keys as
// deep as a path may go. Reading and writing grow with the file, not with the depth of its keys.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/runtime/filereplacement.h"
#include "platform/runtime/registry.h"

namespace {

// A folder of the run's own, removed when the run ends.
struct Scratch {
  Scratch() { std::filesystem::create_directories(path); }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  const std::string path = std::filesystem::temp_directory_path().string() + "/bench-registry-" + std::to_string(getpid());
};

std::string Folder() {
  static const Scratch scratch;
  return scratch.path;
}

// A registry of `keys` keys: in chains 500 deep when `deep`, about as deep as a path may go,
// else ten to a parent; each key with a value.
std::string MakeRegistry(int64_t keys, bool deep) {
  const std::string path = Folder() + "/Registry-" + std::to_string(keys) + (deep ? "-deep" : "-wide") + ".txt";
  std::string file = "ZorYltTools01 registry 1\n";
  std::string chain;
  for (int64_t k = 0; k < keys; ++k) {
    if (deep) {
      if (k % 500 == 0) chain = "HKEY_CURRENT_USER\\c" + std::to_string(k);
      else chain += "\\k";
    } else {
      chain = "HKEY_CURRENT_USER\\p" + std::to_string(k / 10) + (k % 10 == 0 ? "" : "\\k" + std::to_string(k % 10));
    }
    file += "[" + chain + "]\nvalue 1 76616c756500\n";
  }
  plat::ReplaceFile(path, file);
  return path;
}

void Read(benchmark::State& state, bool deep) {
  const std::string path = MakeRegistry(state.range(0), deep);
  const plat::RegistryStore store(path);
  for (auto _ : state) benchmark::DoNotOptimize(store.OpenKey(plat::kHkeyCurrentUser, "p0"));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetComplexityN(state.range(0));
}

void Change(benchmark::State& state, bool deep) {
  const std::string path = MakeRegistry(state.range(0), deep);
  plat::RegistryStore store(path);
  for (auto _ : state) {
    if (store.SetValue(plat::kHkeyCurrentUser, "p0", "v", {plat::kRegSz, std::string("x\0", 2)}) != 0) {
      state.SkipWithError(store.problem().c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetComplexityN(state.range(0));
}

void BM_RegistryReadWide(benchmark::State& state) { Read(state, false); }
void BM_RegistryReadDeep(benchmark::State& state) { Read(state, true); }
void BM_RegistryChangeWide(benchmark::State& state) { Change(state, false); }
void BM_RegistryChangeDeep(benchmark::State& state) { Change(state, true); }
BENCHMARK(BM_RegistryReadWide)->RangeMultiplier(4)->Range(4096, 65536)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RegistryReadDeep)->RangeMultiplier(4)->Range(2048, 32768)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RegistryChangeWide)->RangeMultiplier(4)->Range(4096, 65536)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RegistryChangeDeep)->RangeMultiplier(4)->Range(2048, 32768)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
