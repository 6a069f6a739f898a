// Costs of the saved-state store on the frame path: the end-of-frame commit of a changed key
// and a write that leaves the value as it is.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;

struct TempSave {
  fs::path dir = fs::temp_directory_path() / ("qb_store_bench_" + std::to_string(getpid()));
  TempSave() { fs::create_directories(dir); }
  ~TempSave() { fs::remove_all(dir); }
};

// A typical profile: a few hundred keys, as the garage and cities write them.
void fillProfile(Store& store) {
  for (int i = 0; i < 300; ++i) store.setInt("Car" + std::to_string(i), i % 2);
  store.setString("Language", "ENG");
  store.commit();
}

// Each iteration is one frame that changed one key; reports the median and the worst frame.
void BM_CommitChangedKey(benchmark::State& state) {
  TempSave temp;
  auto store = Store::open(temp.dir / "save.db", [](std::string_view) {});
  fillProfile(*store);
  std::vector<double> micros;
  micros.reserve(200000);
  std::int32_t money = 0;
  for (auto _ : state) {
    store->setInt("Money", ++money);
    const auto t0 = std::chrono::steady_clock::now();
    store->commit();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
    state.counters["worst_us"] = micros.back();
  }
}
BENCHMARK(BM_CommitChangedKey)->Iterations(10000);

// 100,000 fast frames that each change a key and commit, back to back: the write-ahead log must
// stay small however little time the background checkpoint gets. Reports its largest size.
void BM_WalSizeOverFastFrames(benchmark::State& state) {
  for (auto _ : state) {
    TempSave temp;
    const fs::path file = temp.dir / "save.db";
    const fs::path wal = temp.dir / "save.db-wal";
    auto store = Store::open(file, [](std::string_view) {});
    fillProfile(*store);
    std::uintmax_t largest = 0;
    std::error_code ec;
    for (std::int32_t frame = 0; frame < 100000; ++frame) {
      store->setInt("Money", frame);
      store->commit();
      const std::uintmax_t size = fs::file_size(wal, ec);
      if (!ec) largest = std::max(largest, size);
    }
    state.counters["largest_wal_MiB"] = static_cast<double>(largest) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_WalSizeOverFastFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UnchangedWrite(benchmark::State& state) {
  TempSave temp;
  auto store = Store::open(temp.dir / "save.db", [](std::string_view) {});
  fillProfile(*store);
  store->setInt("Money", 1000);
  store->commit();
  for (auto _ : state) {
    store->setInt("Money", 1000);
    store->commit();
  }
}
BENCHMARK(BM_UnchangedWrite);

void BM_ReadInt(benchmark::State& state) {
  auto store = Store::inMemory();
  fillProfile(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Car150"));
}
BENCHMARK(BM_ReadInt);

}  // namespace
}  // namespace qb
