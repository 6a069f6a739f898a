/*
 * Drives a single car through short manoeuvres and checks the motion that results: settling,
 * accelerating, braking, reversing, steering, being righted and being drawn between steps. A test
 * spawns its car, gives it an input for some seconds of fixed steps, then reads its state. The
 * bounds are loose physical ones, so retuning a preset within reason should not break them.
 */
#include "platform/vehicle/physics/car_physics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/vehicle/physics/physics_world.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

// One car near the south wall of a fresh arena, facing +z (north). Each spawn builds a new world.
class CarTest : public ::testing::Test {
 protected:
  // A second call replaces the world, so a reference from an earlier spawn must not be used after
  // it.
  CarPhysics& spawn(const CarParams& params = CarParams::driftCar()) {
    world = std::make_unique<PhysicsWorld>();
    test::buildArena(*world);
    return world->addCar(params, {0, 0, -30}, {});
  }
  // The input is set once and stays in force for every step, and also after the call until another
  // is set.
  void drive(CarPhysics& car, CarInput input, float seconds) {
    car.setInput(input);
    for (int i = 0; i < test::stepsFor(*world, seconds); ++i) world->step();
  }
  std::unique_ptr<PhysicsWorld> world;
};

TEST_F(CarTest, SettlesOnItsWheelsAtRest) {
  CarPhysics& car = spawn();
  drive(car, {}, 3.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_NEAR(car.position().y, 0.0f, 0.02f);  // the origin sits on the ground
  EXPECT_LT(car.speedKmh(), 0.1f);
  EXPECT_GT(car.up().y, 0.999f);
  float total = 0;
  for (const WheelState& w : car.wheels()) total += w.load;
  // At rest the four wheel loads together carry the car's weight, here to within 2%.
  EXPECT_NEAR(total, car.params().mass * 9.81f, 0.02f * car.params().mass * 9.81f);
  EXPECT_FALSE(car.isDrifting());
}

TEST_F(CarTest, FullThrottleAcceleratesAndUpshifts) {
  for (const CarParams& params : {CarParams::driftCar(), CarParams::roadCar()}) {
    CarPhysics& car = spawn(params);
    EXPECT_EQ(car.gear(), 1);
    drive(car, {.throttle = 1}, 5.0f);
    EXPECT_GT(car.forwardSpeed(), 14.0f);
    EXPECT_GE(car.gear(), 2);
    EXPECT_NEAR(car.position().x, 0.0f, 0.1f);  // straight
    // The revs may overshoot the redline by 2% at most.
    EXPECT_LE(car.rpm(), params.redline * 1.02f);
  }
}

TEST_F(CarTest, BrakingStopsTheCar) {
  CarPhysics& car = spawn(CarParams::roadCar());
  car.setAids({.abs = true});
  drive(car, {.throttle = 1}, 4.5f);
  float v0 = car.forwardSpeed();
  ASSERT_GT(v0, 12.0f);
  float z0 = car.position().z;
  car.setInput({.brake = 1});
  int steps = 0;
  // Stops at 0.3 m/s instead of waiting for zero, since a brake held at a standstill engages
  // reverse. The six-second limit ends the loop if the car never slows.
  while (car.forwardSpeed() > 0.3f && steps < test::stepsFor(*world, 6.0f)) {
    world->step();
    ++steps;
  }
  EXPECT_LT(car.forwardSpeed(), 0.3f);
  // No better than the tyres allow (mu about 1), and not much worse.
  float distance = car.position().z - z0;
  // Stopping distance is v^2 / (2 mu g). From 15 m/s, mu 1.2 gives about 9.6 m and mu 0.6 about
  // 19.1 m, and the car must stop between the two.
  EXPECT_GT(distance, v0 * v0 / (2 * 1.2f * 9.81f));
  EXPECT_LT(distance, v0 * v0 / (2 * 0.6f * 9.81f));
}

TEST_F(CarTest, HeldBrakeAtAStandstillEngagesReverse) {
  CarPhysics& car = spawn();
  drive(car, {.brake = 1}, 1.5f);
  EXPECT_EQ(car.gear(), -1);
  EXPECT_LT(car.forwardSpeed(), -0.5f);  // the brake pedal now drives backwards
}

TEST_F(CarTest, SteeringTurnsTheWayItIsTurned) {
  for (float steer : {-0.5f, 0.5f}) {
    CarPhysics& car = spawn(CarParams::roadCar());
    drive(car, {.throttle = 0.3f, .steer = steer}, 3.0f);
    // + steers right (+x); the yaw rate and the path follow.
    EXPECT_GT(car.yawRate() * steer, 0.0f) << steer;
    // Multiplying by the steer folds both directions into one check: at 0.5 x must pass +2 m, at
    // -0.5 it must pass -2 m.
    EXPECT_GT(car.position().x * steer, 1.0f) << steer;
    EXPECT_GT(car.forward().x * steer, 0.2f) << steer;
  }
}

TEST_F(CarTest, ResetUprightPutsARolledCarBackOnItsWheels) {
  CarPhysics& car = spawn();
  // 3 radians about the car's long axis is roughly 172 degrees, so it drops almost upside down.
  car.teleport({5, 1.5f, 5}, Quat::fromAxisAngle({0, 0, 1}, 3.0f));
  drive(car, {}, 2.0f);
  ASSERT_LT(car.up().y, 0.0f);  // lying on its roof
  car.resetUpright();
  drive(car, {}, 2.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.up().y, 0.99f);
}

TEST_F(CarTest, KeepsThePoseOfTheStepBeforeForDrawingBetweenSteps) {
  CarPhysics& car = spawn();
  drive(car, {.throttle = 1, .steer = 0.5f}, 2.0f);
  const CarPhysics::Pose before = car.pose();
  world->step();
  const CarPhysics::Pose after = car.pose();
  // Without real movement in this step the blend checks below would pass on any pose.
  ASSERT_GT(distance(before.position, after.position), 0.01f);
  EXPECT_EQ(car.previousPose().position, before.position);
  const CarPhysics::Pose start = car.interpolatedPose(0.0f);
  const CarPhysics::Pose end = car.interpolatedPose(1.0f);
  const CarPhysics::Pose half = car.interpolatedPose(0.5f);
  EXPECT_LT(distance(start.position, before.position), 1e-5f);
  EXPECT_LT(distance(end.position, after.position), 1e-5f);
  EXPECT_LT(distance(half.position, (before.position + after.position) * 0.5f), 1e-5f);
  EXPECT_NEAR(dot(half.rotation.rotate({0, 0, 1}),
                  slerp(before.rotation, after.rotation, 0.5f).rotate({0, 0, 1})),
              1.0f, 1e-6f);
  // Moved elsewhere: drawn there at once, not swept across the arena.
  car.teleport({20, 0, 20}, {});
  // A fraction of 0 asks for the pose before the last step, so teleport must overwrite that one
  // too.
  EXPECT_LT(distance(car.interpolatedPose(0.0f).position, Vec3{20, 0, 20}), 1e-4f);
}

}  // namespace
}  // namespace qb
