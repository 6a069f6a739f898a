// Cost of one fixed physics step with cars drifting on a city-like ground: 20,000 static boxes
// (road tiles, kerbs and buildings), the cars at street corners between the blocks.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/vehicle/physics/drift_autopilot.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {
namespace {

constexpr int kBoxes = 20000;
constexpr float kTile = 10.0f;      // m, road tile edge
constexpr int kTilesPerSide = 120;  // 1.2 km of road tiles
constexpr float kBlock = 40.0f;     // m between street corners
constexpr int kBlocksPerSide = 30;

// Tiles first (the ground every wheel rolls on), then buildings in the middle of each block,
// well away from the corners the cars circle, until the count is reached.
void buildCity(PhysicsWorld& world) {
  int boxes = 0;
  const float origin = -0.5f * kTile * kTilesPerSide;
  for (int z = 0; z < kTilesPerSide; ++z)
    for (int x = 0; x < kTilesPerSide; ++x, ++boxes)
      world.addStaticBox({origin + kTile * (static_cast<float>(x) + 0.5f), -0.25f,
                          origin + kTile * (static_cast<float>(z) + 0.5f)},
                         {}, {kTile * 0.5f, 0.25f, kTile * 0.5f}, "Road");
  const int perBlock =
      (kBoxes - boxes + kBlocksPerSide * kBlocksPerSide - 1) / (kBlocksPerSide * kBlocksPerSide);
  for (int b = 0; b < kBlocksPerSide * kBlocksPerSide && boxes < kBoxes; ++b) {
    const float cx = origin + kBlock * (static_cast<float>(b % kBlocksPerSide) + 0.5f);
    const float cz = origin + kBlock * (static_cast<float>(b / kBlocksPerSide) + 0.5f);
    for (int i = 0; i < perBlock && boxes < kBoxes; ++i, ++boxes) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(perBlock);
      const float height = 4.0f + static_cast<float>((b * 7 + i * 3) % 11) * 2.0f;
      world.addStaticBox({cx + 4.5f * std::cos(a), height * 0.5f, cz + 4.5f * std::sin(a)},
                         Quat::fromAxisAngle({0, 1, 0}, a), {2.0f, height * 0.5f, 2.0f},
                         "Building");
    }
  }
}

void BM_CityPhysicsStep(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  PhysicsWorld world;
  buildCity(world);
  const float origin = -0.5f * kTile * kTilesPerSide;
  for (int i = 0; i < cars; ++i) {
    // Street corners spread over the whole city (421 and 29 * 29 share no factor).
    const int corners = kBlocksPerSide - 1;
    const int corner = (i * 421) % (corners * corners);
    Vec3 at{origin + kBlock * static_cast<float>(1 + corner % corners), 0,
            origin + kBlock * static_cast<float>(1 + corner / corners)};
    CarPhysics& car = world.addCar(CarParams::driftCar(), at, {});
    car.setController(
        DriftAutopilot::controller({.center = at, .arenaHalfSize = {14, 14}, .radius = 9}));
  }
  for (int i = 0; i < 600; ++i) world.step();
  int grounded = 0;
  for (auto _ : state) world.step();
  for (CarPhysics* car : world.cars()) grounded += car->groundedWheels();
  state.counters["grounded_wheels"] = grounded;
  state.SetItemsProcessed(state.iterations() * cars);
}
BENCHMARK(BM_CityPhysicsStep)->Arg(1)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
