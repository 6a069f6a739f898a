#include "platform/vehicle/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/vehicle/physics/drift_autopilot.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

// Everything a step leaves behind, as raw bits so that equal means bit for bit.
std::vector<std::uint32_t> snapshot(const CarPhysics& car) {
  std::vector<float> v;
  for (Vec3 x : {car.centerOfMass(), car.linearVelocity(), car.angularVelocity()})
    v.insert(v.end(), {x.x, x.y, x.z});
  Quat q = car.rotation();
  v.insert(v.end(), {q.x, q.y, q.z, q.w, car.rpm(), static_cast<float>(car.gear())});
  for (const WheelState& w : car.wheels()) v.insert(v.end(), {w.spin, w.load, w.slipRatio});
  std::vector<std::uint32_t> bits;
  for (float f : v) bits.push_back(std::bit_cast<std::uint32_t>(f));
  return bits;
}

// Two cars, one scripted, one on the autopilot, with a hit against the other car on the way.
std::vector<std::uint32_t> runScript() {
  PhysicsWorld world;
  test::buildArena(world);
  CarPhysics& a = world.addCar(CarParams::roadCar(), {0, 0, -20}, {});
  CarPhysics& b = world.addCar(CarParams::driftCar(), {0, 0, 0}, {});
  b.setController(
      DriftAutopilot::controller({.arenaHalfSize = {test::kArenaHalf, test::kArenaHalf}}));
  a.setAids({.abs = true, .tractionControl = true, .stability = true, .steeringAssist = true});
  for (int tick = 0; tick < test::stepsFor(world, 12.0f); ++tick) {
    float phase = static_cast<float>(tick % 240) / 240.0f;
    a.setInput({.throttle = phase < 0.7f ? 1.0f : 0.0f,
                .brake = phase >= 0.7f ? 0.8f : 0.0f,
                .steer = phase < 0.5f ? 0.4f : -0.3f});
    world.advance(1.0f / 30.0f / 4.0f);
  }
  std::vector<std::uint32_t> s = snapshot(a);
  std::vector<std::uint32_t> t = snapshot(b);
  s.insert(s.end(), t.begin(), t.end());
  s.push_back(static_cast<std::uint32_t>(world.takeCollisionEvents().size()));
  return s;
}

TEST(PhysicsWorld, SameInputsGiveTheSameStateBitForBit) {
  std::vector<std::uint32_t> first = runScript();
  EXPECT_EQ(first, runScript());
}

TEST(PhysicsWorld, AdvanceRunsWholeStepsAndCapsCatchUp) {
  PhysicsWorld world;
  EXPECT_EQ(world.advance(1.0f / 30.0f), 4);  // 120 Hz under a 30 fps frame
  EXPECT_EQ(world.advance(0.004f), 0);
  EXPECT_EQ(world.advance(0.005f), 1);
  EXPECT_EQ(world.advance(10.0f), PhysicsWorld::kMaxStepsPerAdvance);
  EXPECT_EQ(world.advance(0.0f), 0);  // the rest of the long frame was dropped
  EXPECT_EQ(world.stepCount(), 4 + 1 + PhysicsWorld::kMaxStepsPerAdvance);
}

TEST(PhysicsWorld, RaysNameTheStaticColliderTheyMeet) {
  PhysicsWorld world;
  test::buildArena(world);
  // The plane and the four walls, which fall into three cells of the grid their size picks.
  EXPECT_EQ(world.staticObjectCount(), 4);
  std::optional<RayHit> hit = world.raycast({0, 1, 0}, {0, 1, 100});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Wall");
  EXPECT_NEAR(hit->distance, test::kArenaHalf, 1e-3f);
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -5, 0})->tag, "Ground");
}

TEST(PhysicsWorld, ReportsAWallHitOnceWithItsTagAndSpeed) {
  PhysicsWorld world;
  test::buildArena(world);
  CarPhysics& car = world.addCar(CarParams::driftCar(), {0, 0, 20}, {});
  car.setInput({.throttle = 1});
  std::vector<CollisionEvent> walls;
  for (int i = 0; i < test::stepsFor(world, 6.0f); ++i) {
    world.step();
    for (CollisionEvent& e : world.takeCollisionEvents())
      if (e.otherTag == "Wall") walls.push_back(e);
  }
  // Pressed against the wall afterwards: a few soft touches after the bounce (the box shifts while
  // the wheels spin against it), not a hit per step.
  ASSERT_GE(walls.size(), 1u);
  EXPECT_LE(walls.size(), 3u);
  for (std::size_t i = 1; i < walls.size(); ++i) EXPECT_LT(walls[i].impactSpeed, 2.0f) << i;
  EXPECT_EQ(walls[0].carId, car.id());
  EXPECT_EQ(walls[0].otherCarId, -1);
  EXPECT_GT(walls[0].impactSpeed, 5.0f);
  EXPECT_GT(walls[0].point.z, test::kArenaHalf - 0.3f);
  EXPECT_GT(car.damage(), 0.0f);
}

TEST(PhysicsWorld, TriggersReportEntriesAndNeverBlockWheels) {
  PhysicsWorld world;
  test::buildArena(world);
  // A checkpoint gate the car drives through, low enough to cover the wheel rays.
  int gate = world.addTrigger({0, 1, 10}, {}, {5, 1, 1}, "Checkpoint");
  CarPhysics& car = world.addCar(CarParams::roadCar(), {0, 0, 0}, {});
  car.setInput({.throttle = 0.5f});
  int minGrounded = 4;
  for (int i = 0; i < test::stepsFor(world, 4.0f); ++i) {
    world.step();
    if (i > 60) minGrounded = std::min(minGrounded, car.groundedWheels());
  }
  ASSERT_GT(car.position().z, 12.0f);
  std::vector<TriggerEvent> events = world.takeTriggerEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].triggerId, gate);
  EXPECT_EQ(events[0].tag, "Checkpoint");
  EXPECT_EQ(minGrounded, 4);
  EXPECT_TRUE(world.takeCollisionEvents().empty());
}

TEST(PhysicsWorld, CarsCollideWithEachOther) {
  PhysicsWorld world;
  test::buildArena(world);
  CarPhysics& a = world.addCar(CarParams::driftCar(), {0, 0, 0}, {});
  CarPhysics& b = world.addCar(CarParams::driftCar(), {0, 0, 12}, {});
  b.setTag("Traffic");
  a.setInput({.throttle = 1});
  std::vector<CollisionEvent> hits;  // a's side of the contact; b reports its own
  for (int i = 0; i < test::stepsFor(world, 3.0f); ++i) {
    world.step();
    for (CollisionEvent& e : world.takeCollisionEvents())
      if (e.carId == a.id()) hits.push_back(e);
  }
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].otherCarId, b.id());
  EXPECT_EQ(hits[0].otherTag, "Traffic");
  EXPECT_GT(hits[0].impactSpeed, 3.0f);
  EXPECT_GT(b.forwardSpeed(), 0.5f);  // pushed along
}

}  // namespace
}  // namespace qb
