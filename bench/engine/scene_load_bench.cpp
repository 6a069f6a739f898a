// Scene loads through the builder: a drift arena as shipped (its car a variant two prefabs
// deep, with the drift scorer added), and 20,000 objects made of 4,000 instances of a variant.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_components.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;

struct Host {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime;
  explicit Host(const fs::path& scenes) : runtime(RuntimeConfig{scenes, "en"}, *store, display) {
    registerGameComponents(runtime.registry());
    provideGameServices(runtime, {});
  }
};

// Loads `scene` and then an empty one, each iteration: the load, the build and the unload.
void loadRepeatedly(benchmark::State& state, const fs::path& scenes, const std::string& scene) {
  Host host(scenes);
  for (auto _ : state) {
    if (auto e = host.runtime.loadSceneNow(scene)) state.SkipWithError(e->c_str());
    benchmark::DoNotOptimize(host.runtime.objectCount());
    state.PauseTiming();
    if (auto e = host.runtime.loadSceneNow("Empty")) state.SkipWithError(e->c_str());
    state.ResumeTiming();
  }
}

fs::path variantsFolder() {
  const fs::path dir = fs::temp_directory_path() / "qb_scene_load_bench";
  fs::create_directories(dir / "prefabs");
  std::ofstream(dir / "index.json") << R"({"first": "Empty", "scenes": {"Empty": "empty.json",
      "Wide": "wide.json"}})";
  std::ofstream(dir / "empty.json") << R"({"objects": []})";
  std::ofstream(dir / "prefabs/Crate.json") << R"({"name": "Crate", "components": [
      {"type": "MeshRenderer", "color": "#806040"}], "children": [
      {"name": "A", "position": [0, 1, 0], "components": [{"type": "MeshRenderer"}]},
      {"name": "B", "position": [0, 2, 0], "components": [{"type": "MeshRenderer"}]},
      {"name": "C", "position": [0, 3, 0], "components": [{"type": "MeshRenderer"}]},
      {"name": "D", "position": [0, 4, 0], "components": [{"type": "MeshRenderer"}]}]})";
  std::ofstream(dir / "prefabs/RedCrate.json") << R"({"prefab": "Crate", "name": "RedCrate",
      "overrides": [{"child": "A", "type": "MeshRenderer", "color": "#ff0000"},
                    {"child": "D", "scale": [2, 2, 2]}]})";
  std::ofstream wide(dir / "wide.json");
  wide << R"({"objects": [)";
  for (int i = 0; i < 4000; ++i)
    wide << (i ? "," : "") << R"({"prefab": "RedCrate", "name": "C)" << i << R"(", "position": [)"
         << i % 100 << ", 0, " << i / 100 << "]}";
  wide << "]}";
  return dir;
}

void BM_LoadDriftArena(benchmark::State& state) {
  // The shipped scenes have no empty scene: the loading scene stands in for it.
  Host host(QB_SOURCE_SCENES_DIR);
  for (auto _ : state) {
    if (auto e = host.runtime.loadSceneNow("DriftArena")) state.SkipWithError(e->c_str());
    state.PauseTiming();
    if (auto e = host.runtime.loadSceneNow("Loading")) state.SkipWithError(e->c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadDriftArena)->Unit(benchmark::kMillisecond);

void BM_LoadTwentyThousandObjectsOfVariants(benchmark::State& state) {
  loadRepeatedly(state, variantsFolder(), "Wide");
}
// Few iterations: each unload of the 20,000 objects, outside the timing, is slow.
BENCHMARK(BM_LoadTwentyThousandObjectsOfVariants)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qb
