// A slide held at full throttle: the steering alone keeps a 30-40 degree slide on a circle, the
// speed holds, and the box shifts in a slide only when the revs call for it.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/vehicle/physics/gearbox.hpp"
#include "platform/vehicle/physics/physics_world.hpp"
#include "tests/vehicle/slide_driver.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

// Holds the slide for `seconds` after the entry, in the arenas' drift behaviour.
test::SlideFigures slideAtFullThrottle(CarParams params, float seconds) {
  params.tyreRear.mu *= 0.92f;
  params.tyreRear.peakSlip *= 0.92f;
  PhysicsWorld world;
  test::buildArena(world, 200);
  CarPhysics& car = world.addCar(params, {0, 0, -150}, {});
  car.setAids({.tractionAssist = true});
  test::SlideDriver driver;
  test::SlideFigures f;
  car.setController([&](const CarPhysics& c, float dt) { return driver(c, dt); });
  for (int i = 0; i < test::stepsFor(world, 30) && driver.holdingFor() < seconds; ++i) {
    world.step();
    f.observe(car, driver, world.fixedStep());
  }
  return f;
}

TEST(Slide, HeldAtFullThrottleBySteeringAlone) {
  for (const CarParams& params : {CarParams::driftCar(), CarParams::roadCar()}) {
    const test::SlideFigures f = slideAtFullThrottle(params, 6.0f);
    std::printf(
        "slide %.0f..%.0f deg (mean %.0f), %.0f -> %.0f km/h (min %.0f), gears %d..%d, "
        "drifting %.1f s\n",
        f.minSlipDeg, f.maxSlipDeg, f.meanSlipDeg, f.startKmh, f.endKmh, f.minKmh, f.lowestGear,
        f.highestGear, f.heldSeconds);
    EXPECT_GT(f.meanSlipDeg, 28);
    EXPECT_LT(f.meanSlipDeg, 42);
    EXPECT_GT(f.heldSeconds, 4.9f);
    EXPECT_GE(f.endKmh, f.startKmh - 3.0f * 6.0f) << "at most 3 km/h lost per second";
    EXPECT_GT(f.minKmh, 35.0f);
    EXPECT_GE(f.lowestGear, 2) << "no fall back to first on the limiter";
  }
}

// Automatic box in a slide: a moving slide shifts up where grip driving does (a slide in first
// would sit on the limiter), wheels spinning against a wall hold their gear, and a slide shifts
// down only at low revs.
TEST(Gearbox, ShiftsInASlideOnlyWhenTheRevsCallForIt) {
  const CarParams p = CarParams::driftCar();
  struct Case {
    float rpmShare;  // engine speed as a share of redline, from the driven wheels' spin
    float forwardSpeed;
    int expected;  // gear after the step, from second
  } cases[] = {
      {0.9f, 11, 2},    // under the shift point: holds
      {0.95f, 11, 3},   // past it: up, as in grip
      {0.995f, 11, 3},  // on the limiter: up
      {0.995f, 1, 2},   // spinning against a wall: holds
      {0.35f, 11, 2},   // low in the slide: holds
      {0.2f, 11, 1},    // very low: down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpmShare);
    Gearbox box;
    box.reset(2);
    const float spin = c.rpmShare * p.redline / Gearbox::rpmFor(p, 2, 1.0f);
    box.update(p, {1, 0}, {c.forwardSpeed, spin, 0.6f}, 1.0f / 120);
    EXPECT_EQ(box.gear(), c.expected);
  }
}

}  // namespace
}  // namespace qb
