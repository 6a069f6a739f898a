// Cost of one fixed physics step with cars drifting on a city-like ground: 20,000 static boxes
// (road tiles, kerbs and buildings), the cars at street corners between the blocks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/vehicle/physics/drift_autopilot.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {
namespace {

constexpr float kTile = 10.0f;   // m, road tile edge
constexpr float kBlock = 40.0f;  // m between street corners, four tiles

// A square city: road tiles over the whole of it, buildings on the blocks, this many in all.
struct CityPlan {
  int tilesPerSide = 120;  // 1.2 km
  int boxes = 20000;
  int blocksPerSide() const { return tilesPerSide / 4; }
  float origin() const { return -0.5f * kTile * static_cast<float>(tilesPerSide); }
};

struct CityBox {
  Vec3 center;
  Quat rotation;
  Vec3 half;
  const char* tag;
};

// Tiles first (the ground every wheel rolls on), then buildings in the middle of each block,
// well away from the corners the cars circle, until the count is reached.
std::vector<CityBox> cityBoxes(const CityPlan& plan) {
  std::vector<CityBox> boxes;
  const float origin = plan.origin();
  const int kBlocksPerSide = plan.blocksPerSide();
  const int kBoxes = plan.boxes;
  for (int z = 0; z < plan.tilesPerSide; ++z)
    for (int x = 0; x < plan.tilesPerSide; ++x)
      boxes.push_back({{origin + kTile * (static_cast<float>(x) + 0.5f), -0.25f,
                        origin + kTile * (static_cast<float>(z) + 0.5f)},
                       {},
                       {kTile * 0.5f, 0.25f, kTile * 0.5f},
                       "Road"});
  const int blocks = kBlocksPerSide * kBlocksPerSide;
  const int perBlock = (kBoxes - static_cast<int>(boxes.size()) + blocks - 1) / blocks;
  for (int b = 0; b < blocks; ++b) {
    const float cx = origin + kBlock * (static_cast<float>(b % kBlocksPerSide) + 0.5f);
    const float cz = origin + kBlock * (static_cast<float>(b / kBlocksPerSide) + 0.5f);
    for (int i = 0; i < perBlock && static_cast<int>(boxes.size()) < kBoxes; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(perBlock);
      const float height = 4.0f + static_cast<float>((b * 7 + i * 3) % 11) * 2.0f;
      boxes.push_back({{cx + 4.5f * std::cos(a), height * 0.5f, cz + 4.5f * std::sin(a)},
                       Quat::fromAxisAngle({0, 1, 0}, a),
                       {2.0f, height * 0.5f, 2.0f},
                       "Building"});
    }
  }
  return boxes;
}

// The other way to file the same scenery: one static triangle mesh per 64 m square.
void addAsMeshes(PhysicsWorld& world, const std::vector<CityBox>& boxes) {
  constexpr float kArea = 64.0f;
  std::map<std::pair<int, int>, std::pair<std::vector<Vec3>, std::vector<int>>> areas;
  // The 12 triangles of a box over its corners (bit 0: +x, bit 1: +y, bit 2: +z), facing out.
  constexpr int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                 {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (const CityBox& b : boxes) {
    auto& [vertices, indices] = areas[{static_cast<int>(std::floor(b.center.x / kArea)),
                                       static_cast<int>(std::floor(b.center.z / kArea))}];
    const int first = static_cast<int>(vertices.size());
    for (int c = 0; c < 8; ++c) {
      const Vec3 local{c & 1 ? b.half.x : -b.half.x, c & 2 ? b.half.y : -b.half.y,
                       c & 4 ? b.half.z : -b.half.z};
      vertices.push_back(b.center + b.rotation.rotate(local));
    }
    for (const auto& f : kFaces)
      indices.insert(indices.end(), {first + f[0], first + f[1], first + f[2]});
  }
  for (auto& [cell, mesh] : areas) world.addStaticMesh(mesh.first, mesh.second, {}, {}, "City");
}

// Cars drifting around street corners spread over the whole city, warmed up into their slides.
void runCity(benchmark::State& state, const CityPlan& plan, int cars, bool meshes) {
  PhysicsWorld world;
  const std::vector<CityBox> boxes = cityBoxes(plan);
  if (!meshes) {
    for (const CityBox& b : boxes) world.addStaticBox(b.center, b.rotation, b.half, b.tag);
  } else {
    addAsMeshes(world, boxes);
  }
  // 421 is a prime that divides no count of corners used here.
  const int corners = plan.blocksPerSide() - 1;
  for (int i = 0; i < cars; ++i) {
    const int corner = (i * 421) % (corners * corners);
    Vec3 at{plan.origin() + kBlock * static_cast<float>(1 + corner % corners), 0,
            plan.origin() + kBlock * static_cast<float>(1 + corner / corners)};
    CarPhysics& car = world.addCar(CarParams::driftCar(), at, {});
    car.setController(
        DriftAutopilot::controller({.center = at, .arenaHalfSize = {14, 14}, .radius = 9}));
  }
  for (int i = 0; i < 600; ++i) world.step();
  for (auto _ : state) world.step();
  int grounded = 0;
  for (CarPhysics* car : world.cars()) grounded += car->groundedWheels();
  state.counters["grounded_wheels"] = grounded;
  state.counters["static_objects"] = world.staticObjectCount();
  state.SetItemsProcessed(state.iterations() * cars);
}

// 20,000 boxes. meshes:0 files them as boxes (what the game does), meshes:1 as one triangle
// mesh per 64 m square, for comparison.
void BM_CityPhysicsStep(benchmark::State& state) {
  runCity(state, {}, static_cast<int>(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_CityPhysicsStep)
    ->ArgsProduct({{1, 20, 100, 400}, {0, 1}})
    ->ArgNames({"cars", "meshes"})
    ->Unit(benchmark::kMicrosecond);

// 100 cars in cities of 5,000, 20,000 and 80,000 boxes at the same density: a car's cost should
// not grow with the city.
void BM_CitySizeStep(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  const int boxes = 20000 * tiles / 120 * tiles / 120;
  runCity(state, {.tilesPerSide = tiles, .boxes = boxes}, 100, false);
  state.counters["boxes"] = boxes;
}
BENCHMARK(BM_CitySizeStep)
    ->Arg(60)
    ->Arg(120)
    ->Arg(240)
    ->ArgName("tiles")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
