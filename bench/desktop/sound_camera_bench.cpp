// The engine note and its feed for one audio block of 1,024 samples (what the sound card's
// callback asks for, about 23 ms at 44.1 kHz), and one chase-camera frame in an arena with its
// walls and a few hundred obstacles.

#include <benchmark/benchmark.h>

#include <optional>

#include "platform/desktop/cameras.hpp"
#include "platform/desktop/engine_voice.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {
namespace {

constexpr int kBlock = 1024;

void BM_EngineBlock(benchmark::State& state) {
  const auto character = static_cast<EngineCharacter>(state.range(0));
  EngineNote note(44100, character);
  EngineFeed feed(PhysicsWorld::kDefaultStep, 44100);
  float rpm = 2000;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) feed.push({rpm += 10, 1});  // a frame's steps
    float sum = 0;
    for (int i = 0; i < kBlock; ++i) {
      const EngineFeed::Value v = feed.next();
      sum += note.next(v.rpm, v.load);
    }
    if (rpm > 7000) rpm = 2000;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_EngineBlock)->DenseRange(0, 3)->ArgName("voice");

void BM_ChaseCameraFrame(benchmark::State& state) {
  PhysicsWorld world;
  world.addStaticPlane({0, 1, 0}, {0, 0, 0}, "floor");
  for (float x : {-60.5f, 60.5f}) world.addStaticBox({x, 1, 0}, {}, {0.5f, 1, 60}, "wall");
  for (float z : {-60.5f, 60.5f}) world.addStaticBox({0, 1, z}, {}, {60, 1, 0.5f}, "wall");
  for (int i = 0; i < 300; ++i)  // cones and kerbs scattered over the floor
    world.addStaticBox(
        {static_cast<float>(i % 20) * 6 - 57, 0.3f, static_cast<float>(i / 20) * 7 - 52}, {},
        {0.3f, 0.3f, 0.3f}, "cone");
  const CameraRay ray = [&](Vec3 from, Vec3 to) -> std::optional<float> {
    const auto hit = world.raycast(from, to);
    return hit ? std::optional<float>(hit->distance) : std::nullopt;
  };
  ChaseCamera camera;
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    const float a = 0.5f * t;
    ChaseSubject car{
        {30 * std::sin(a), 0, 30 * std::cos(a)}, {std::cos(a), 0, -std::sin(a)}, 0.5f, 11};
    benchmark::DoNotOptimize(camera.update(car, 1.0f / 60, ray));
  }
}
BENCHMARK(BM_ChaseCameraFrame);

}  // namespace
}  // namespace qb
