// Cost of one fixed physics step with cars driving in a walled arena.

#include <benchmark/benchmark.h>

#include "platform/vehicle/physics/drift_autopilot.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {
namespace {

constexpr float kHalf = 60.0f;  // m, arena half size

void buildArena(PhysicsWorld& world) {
  world.addStaticPlane({0, 1, 0}, {0, 0, 0}, "Ground");
  world.addStaticBox({kHalf + 0.5f, 1, 0}, {}, {0.5f, 1, kHalf + 1}, "Wall");
  world.addStaticBox({-kHalf - 0.5f, 1, 0}, {}, {0.5f, 1, kHalf + 1}, "Wall");
  world.addStaticBox({0, 1, kHalf + 0.5f}, {}, {kHalf + 1, 1, 0.5f}, "Wall");
  world.addStaticBox({0, 1, -kHalf - 0.5f}, {}, {kHalf + 1, 1, 0.5f}, "Wall");
}

// Cars on a grid, each drifting around its own centre, warmed up into their slides first.
void BM_PhysicsStep(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  PhysicsWorld world;
  buildArena(world);
  for (int i = 0; i < cars; ++i) {
    Vec3 at{-45.0f + 30.0f * static_cast<float>(i % 4), 0,
            -48.0f + 24.0f * static_cast<float>(i / 4)};
    CarPhysics& car = world.addCar(CarParams::driftCar(), at, {});
    car.setController(DriftAutopilot::controller({.center = at, .arenaHalfSize = {10, 10}}));
  }
  for (int i = 0; i < 600; ++i) world.step();
  for (auto _ : state) world.step();
  state.SetItemsProcessed(state.iterations() * cars);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
