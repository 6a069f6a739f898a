// What the window pays each frame to find the components it draws, plays or follows: a walk
// over every component with a cast (as it did) against the runtime's live list of the type.
// 20,000 mesh renderers and 20 cars; the figure is per lookup of the cars.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

class Car : public Component {
 public:
  float speed = 0;
};

struct CityHost {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
  CityHost() {
    registerRenderComponents(runtime.registry());
    runtime.registry().add<Car>("Car");
    for (int i = 0; i < 20000; ++i)
      runtime.addComponent<MeshRenderer>(runtime.createObject("Prop" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) runtime.addComponent<Car>(runtime.createObject("Car"));
  }
};

void BM_CarsByWalkingEveryComponent(benchmark::State& state) {
  CityHost host;
  for (auto _ : state) {
    float sum = 0;
    host.runtime.forEachComponent([&](Component& c) {
      if (auto* car = dynamic_cast<Car*>(&c); car && car->live()) sum += car->speed;
    });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CarsByWalkingEveryComponent)->Unit(benchmark::kMicrosecond);

void BM_CarsByLiveList(benchmark::State& state) {
  CityHost host;
  for (auto _ : state) {
    float sum = 0;
    for (Car* car : host.runtime.live<Car>()) sum += car->speed;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CarsByLiveList)->Unit(benchmark::kMicrosecond);

// Switching a component off and on again: the cost the list adds to the live flag.
void BM_DisableEnable(benchmark::State& state) {
  CityHost host;
  Component* c = *host.runtime.live<MeshRenderer>().begin();
  for (auto _ : state) {
    c->setEnabled(false);
    c->setEnabled(true);
  }
}
BENCHMARK(BM_DisableEnable);

}  // namespace
}  // namespace qb
