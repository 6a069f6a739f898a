// Cost of a frame (logic and physics, 1/30 s) of a city with traffic: a grid of 12 by 12 blocks
// of 120 m (1.44 km across: 624 street lanes, 65 km, and 1,724 connectors at 169 crossings), a
// building on each quarter of every block, the player's car lapping eight blocks on the
// right-hand lane while its spawner keeps 0 to 100 traffic cars around it. Cars near the player
// are full physics cars (wheel rays, tyres, gearbox) stepped at 120 Hz; the others are moved
// along their lanes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/traffic/traffic_lanes.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/colliders.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/waypoint_driver.hpp"
#include "tests/traffic/lane_grid.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;

// The player's car on a loop of waypoints, as an autopilot would drive it.
class LapDriver final : public Driver {
 public:
  explicit LapDriver(std::vector<Vec3> points) : lap_(std::move(points), 12) {}
  CarInput drive(const CarPhysics& car, float dt) override { return lap_.update(car, dt); }

 private:
  WaypointDriver lap_;
};

struct City {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{std::string(QB_TEST_FIXTURES_DIR) + "/traffic", "en"}, *store,
                  display};
  TrafficSpawner* spawner = nullptr;

  City(int count, float physicsDistance) {
    registerVehicleComponents(runtime.registry());
    registerTrafficComponents(runtime.registry());
    if (runtime.loadSceneNow("Town")) std::abort();
    test::GridPlan grid;
    grid.nx = grid.nz = 12;
    auto* lanes = runtime.find("Lanes")->getComponent<TrafficLanes>();
    if (lanes->setLanes(test::gridLanes(grid))) std::abort();
    for (int i = 0; i < grid.nx; ++i)
      for (int j = 0; j < grid.nz; ++j)
        for (int q = 0; q < 4; ++q) {
          GameObject& b = runtime.createObject("Building");
          const float h = 8.0f + static_cast<float>((i * 7 + j * 5 + q * 3) % 9) * 4.0f;
          b.setPosition(
              {i * grid.block + 35 + (q & 1) * 50, h * 0.5f, j * grid.block + 35 + (q >> 1) * 50});
          b.setLocalScale({40, h, 40});
          runtime.addComponent<BoxCollider>(b);
        }
    // Counter-clockwise round the blocks from crossing (2, 2) to (10, 10).
    std::vector<Vec3> lap;
    auto street = [&](int i, int j, int k, int l) {
      const Lane& lane = lanes->graph()->lane(*lanes->graph()->find(test::streetName(i, j, k, l)));
      lap.push_back(lane.points.front());
      lap.push_back(lane.points.back());
    };
    for (int i = 2; i < 10; ++i) street(i, 2, i + 1, 2);
    for (int j = 2; j < 10; ++j) street(10, j, 10, j + 1);
    for (int i = 10; i > 2; --i) street(i, 10, i - 1, 10);
    for (int j = 10; j > 2; --j) street(2, j, 2, j - 1);
    GameObject* car = runtime.find("Car");
    car->setPosition(lap.front());
    car->setRotation(Quat::fromEulerDegrees({0, 90, 0}));
    auto* controller = car->getComponent<CarController>();
    controller->setDriver(std::make_unique<LapDriver>(lap));
    playerCars(runtime).set(*controller);
    GameObject* spawnerObject = car->findChild("TrafficSpawner");
    spawner = spawnerObject->getComponent<TrafficSpawner>();
    spawner->count = count;
    spawner->physicsDistance = physicsDistance;
    spawnerObject->setActive(count > 0);
    // Fill the streets and let the traffic settle into its flow.
    for (int f = 0; f < 30 * 10; ++f) runtime.step(kFrame);
  }
};

// Arguments: the traffic count, and whether every car runs full physics (1) or only those
// within the spawner's 80 m (0).
void BM_TrafficFrame(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), state.range(1) ? 1e6f : 80.0f);
  double slowest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    city.runtime.step(kFrame);
    slowest = std::max(
        slowest,
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["cars"] = city.spawner->carCount();
  state.counters["spawned"] = city.spawner->spawned();
  state.counters["slowest_us"] = slowest;
  int physical = 0;
  if (const TrafficFlow* flow = city.spawner->flow())
    for (const auto& car : flow->cars()) physical += car->kinematic ? 0 : 1;
  state.counters["physical"] = physical;
}
BENCHMARK(BM_TrafficFrame)
    ->ArgsProduct({{0, 10, 25, 40, 50, 75, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The traffic layer's own share of a frame: the spawner's per-frame step (planning every car's
// speed, junction grants, removal and spawn checks) without the physics.
void BM_TrafficPlanning(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), 80);
  for (auto _ : state) city.spawner->onUpdate();
  state.counters["cars"] = city.spawner->carCount();
}
BENCHMARK(BM_TrafficPlanning)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
