// Costs of the engine host with city-sized scenes: destroying many objects, loading and
// unloading a 20,000-object scene, reading world transforms, and a frame's logic with 20,000
// static objects and 50 moving cars.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kDistricts = 20;
constexpr int kPropsPerDistrict = 999;  // with its district: 20 x 1,000 = 20,000 objects

// A static prop with a value from the scene file and no per-frame step.
class Prop : public Component {
 public:
  float height = 0;
};

// Drives its object round a circle of its own: a car as the frame sees it (a root that moves
// every frame, with wheels and lights below it).
class Mover : public Component {
 public:
  float phase = 0;
  void onUpdate() override {
    phase += deltaTime() * 0.5f;
    GameObject& o = object();
    o.setPosition({std::cos(phase) * 40.0f, 0.5f, std::sin(phase) * 40.0f});
    o.setRotation(Quat::fromAxisAngle({0, 1, 0}, -phase));
  }
};

// A wheel's smoke emitter: reads where its wheel is in the world every frame.
class Emitter : public Component {
 public:
  Vec3 last;
  void onUpdate() override { last = object().position() + object().forward() * 0.1f; }
};

void registerBenchTypes(ComponentRegistry& r) {
  r.add<Prop>("Prop").field("height", &Prop::height);
  r.add<Mover>("Mover");
  r.add<Emitter>("Emitter");
}

// A scene folder with "Empty" and "City": 20 districts of 999 props each; removed at exit.
std::filesystem::path writeScenes() {
  static const struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qb_bench_scenes_" + std::to_string(getpid()));
    ~TempDir() { std::filesystem::remove_all(path); }
  } temp;
  const std::filesystem::path& dir = temp.path;
  if (std::filesystem::exists(dir / "index.json")) return dir;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "index.json")
      << R"({"first": "Empty", "scenes": {"Empty": "empty.json", "City": "city.json"}})";
  std::ofstream(dir / "empty.json") << R"({"objects": [{"name": "Nothing"}]})";
  std::ofstream city(dir / "city.json");
  city << "{\"objects\": [\n";
  for (int d = 0; d < kDistricts; ++d) {
    city << (d ? ",\n" : "") << "{\"name\": \"District" << d << "\", \"position\": [" << d * 100
         << ", 0, 0], \"children\": [";
    for (int p = 0; p < kPropsPerDistrict; ++p)
      city << (p ? ",\n" : "") << "{\"name\": \"Prop" << p << "\", \"position\": [" << p % 40
           << ", 0, " << p / 40 << "], \"components\": [{\"type\": \"Prop\", \"height\": " << p % 7
           << "}]}";
    city << "]}";
  }
  city << "\n]}\n";
  return dir;
}

struct Host {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime;
  explicit Host(std::filesystem::path scenes = {})
      : runtime(RuntimeConfig{std::move(scenes), "en"}, *store, display) {
    registerBenchTypes(runtime.registry());
    runtime.log().setSink([](std::string_view) {});
  }
  void load(const char* scene, benchmark::State& state) {
    if (auto e = runtime.loadSceneNow(scene)) state.SkipWithError(e->c_str());
  }
};

// N root objects with a component each, all destroyed in one frame; the time is the frame's.
void BM_DestroyObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Host host;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GameObject*> objs;
    objs.reserve(n);
    for (int i = 0; i < n; ++i) {
      GameObject& o = host.runtime.createObject("O" + std::to_string(i));
      host.runtime.addComponent<Prop>(o);
      objs.push_back(&o);
    }
    host.runtime.step(kFrame);
    state.ResumeTiming();
    for (auto* o : objs) host.runtime.destroy(*o);
    host.runtime.step(kFrame);
  }
  state.counters["objects"] = n;
}
BENCHMARK(BM_DestroyObjects)->Arg(2000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyObjects)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Building and starting the 20,000-object scene (its file already read once).
void BM_SceneLoad(benchmark::State& state) {
  Host host(writeScenes());
  host.load("City", state);
  for (auto _ : state) {
    state.PauseTiming();
    host.load("Empty", state);
    host.runtime.step(kFrame);
    state.ResumeTiming();
    host.load("City", state);
    state.PauseTiming();
    host.runtime.step(kFrame);  // its start steps, as the first frame after a load runs them
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(host.runtime.objectCount());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// Replacing the 20,000-object scene by a one-object scene: almost all of it is the unload.
void BM_SceneUnload(benchmark::State& state) {
  Host host(writeScenes());
  for (auto _ : state) {
    state.PauseTiming();
    host.load("City", state);
    host.runtime.step(kFrame);
    state.ResumeTiming();
    host.load("Empty", state);
  }
}
BENCHMARK(BM_SceneUnload)->Unit(benchmark::kMillisecond);

// What a renderer asks every frame: the world place of every object of the city.
void BM_WorldTransformsOfCity(benchmark::State& state) {
  Host host(writeScenes());
  host.load("City", state);
  host.runtime.step(kFrame);
  std::vector<GameObject*> all;
  for (auto* r : host.runtime.roots()) {
    all.push_back(r);
    for (auto* c : r->children()) all.push_back(c);
  }
  for (auto _ : state) {
    Vec3 sum;
    for (auto* o : all) {
      sum = sum + o->position();
      benchmark::DoNotOptimize(o->rotation());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_WorldTransformsOfCity)->Unit(benchmark::kMicrosecond);

// One logic frame of the city with 50 cars driven by a per-frame component. Each car is a root
// with a body and four wheels, and every wheel reads its world place (smoke emitters).
void BM_CityFrameWithMovingCars(benchmark::State& state) {
  Host host(writeScenes());
  host.load("City", state);
  for (int i = 0; i < 50; ++i) {
    GameObject& car = host.runtime.createObject("Car" + std::to_string(i));
    host.runtime.addComponent<Mover>(car).phase = 0.125f * static_cast<float>(i);
    GameObject& body = host.runtime.createObject("Body", &car);
    body.setPosition({0, 0.6f, 0});
    for (int w = 0; w < 4; ++w) {
      GameObject& wheel = host.runtime.createObject("Wheel" + std::to_string(w), &body);
      wheel.setPosition({w % 2 ? 0.8f : -0.8f, 0.3f, w < 2 ? 1.3f : -1.3f});
      host.runtime.addComponent<Emitter>(wheel);
    }
  }
  host.runtime.step(kFrame);
  for (auto _ : state) host.runtime.step(kFrame);
  state.counters["objects"] = static_cast<double>(host.runtime.objectCount());
}
BENCHMARK(BM_CityFrameWithMovingCars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
