/*
 * Lets the autopilot drive a car in the walled arena and judges it by the outcome: how long it
 * slides, how fast, how near the walls it comes and what it hits. The controller is installed once
 * and then steers as the world steps. The last test needs no world, only the pilot's own circle
 * and phase.
 */
#include "platform/vehicle/physics/drift_autopilot.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/physics/physics_world.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

constexpr float kDeg = 0.017453292f;

TEST(DriftAutopilot, HoldsASlideAroundTheCentreWithoutHittingWalls) {
  PhysicsWorld world;
  test::buildArena(world);
  CarPhysics& car = world.addCar(CarParams::driftCar(), {0, 0, 0}, {});
  DriftAutopilotParams params{.arenaHalfSize = {test::kArenaHalf, test::kArenaHalf}};
  car.setController(DriftAutopilot::controller(params));

  const int steps = test::stepsFor(world, 20.0f);
  int sliding = 0, drifting = 0;
  float speedInSlide = 0, farthest = 0;
  for (int i = 0; i < steps; ++i) {
    world.step();
    // The slip angle is in radians, and its absolute value counts slides to either side.
    if (std::fabs(car.bodySlipAngle()) > 20.0f * kDeg) {
      ++sliding;
      speedInSlide += car.speedKmh() / 3.6f;
    }
    drifting += car.isDrifting() ? 1 : 0;
    Vec3 p = car.position();
    farthest = std::max(farthest, std::max(std::fabs(p.x), std::fabs(p.z)));
  }
  // At least 60% of the run must be sliding, which leaves the rest for the approach and entry.
  EXPECT_GT(sliding, steps * 6 / 10);
  EXPECT_GT(drifting, steps * 6 / 10);
  EXPECT_GT(speedInSlide / std::max(sliding, 1), 8.0f);  // m/s: a slide at speed, not a spin
  EXPECT_LT(farthest, test::kArenaHalf - 5.0f);
  // Events pile up over the whole run, so a single touch at any time fails the test here.
  for (const CollisionEvent& e : world.takeCollisionEvents()) ADD_FAILURE() << "hit " << e.otherTag;
  EXPECT_EQ(car.damage(), 0.0f);
}

// A block between the start and the circle: looking ahead, the approach goes round it to its
// first slide.
TEST(DriftAutopilot, ApproachGoesRoundAnObstacle) {
  for (bool looking : {true, false}) {
    SCOPED_TRACE(looking ? "looking ahead" : "blind");
    PhysicsWorld world;
    test::buildArena(world);
    world.addStaticBox({0, 1, -25}, {}, {4, 1, 1}, "Obstacle");
    CarPhysics& car = world.addCar(CarParams::driftCar(), {0, 0, -36}, {});
    DriftAutopilotParams params{.arenaHalfSize = {test::kArenaHalf, test::kArenaHalf}};
    if (looking)
      params.blocked = [&world](Vec3 from, Vec3 to) { return world.raycast(from, to).has_value(); };
    // The blocked callback holds the world by reference, so the world must outlive the car's
    // driving.
    car.setController(DriftAutopilot::controller(params));
    int drifting = 0, hitsBeforeTheSlide = 0;
    for (int i = 0; i < test::stepsFor(world, 25.0f); ++i) {
      world.step();
      // Counted before the step's events are read, so a hit in the very step the first drift
      // begins is no longer held against the approach.
      drifting += car.isDrifting() ? 1 : 0;
      for (const CollisionEvent& e : world.takeCollisionEvents())
        hitsBeforeTheSlide += drifting == 0 && e.otherTag == "Obstacle" && e.impactSpeed > 2.0f;
    }
    // Blind, the car drives straight into it (the check that the scene is a real test).
    EXPECT_EQ(hitsBeforeTheSlide == 0, looking);
    if (looking) {
      EXPECT_GT(drifting, test::stepsFor(world, 8.0f)) << "it got round and drifted";
    }
  }
}

TEST(DriftAutopilot, ShrinksItsCircleToFitASmallArena) {
  DriftAutopilot pilot({.arenaHalfSize = {15, 30}, .radius = 12});
  // The shorter half side decides: 0.55 * 15 is 8.25 m, so the requested 12 m must shrink.
  EXPECT_LE(pilot.radius(), 0.55f * 15);
  EXPECT_EQ(pilot.phase(), DriftAutopilot::Phase::Approach);
}

}  // namespace
}  // namespace qb
