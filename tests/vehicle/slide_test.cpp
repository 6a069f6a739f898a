// A slide held at full throttle: the steering alone keeps a 30-40 degree slide on a circle, the
// speed holds, and the box shifts in a slide only when the revs call for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/vehicle/physics/gearbox.hpp"
#include "platform/vehicle/physics/physics_world.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

constexpr float kDeg = 0.017453292f;

struct SlideFigures {
  float meanSlipDeg = 0, minSlipDeg = 1e9f, maxSlipDeg = 0;
  float startKmh = 0, endKmh = 0, minKmh = 1e9f;
  int lowestGear = 99, highestGear = 0;
  float heldSeconds = 0;
};

// Enters with the handbrake at about 45 km/h, then holds full throttle for `seconds` while the
// steering keeps the body slip at -35 degrees (velocity left of the nose, circling right).
SlideFigures slideAtFullThrottle(CarParams params, float seconds) {
  params.tyreRear.mu *= 0.92f;  // the arenas' drift behaviour
  PhysicsWorld world;
  test::buildArena(world, 200);
  CarPhysics& car = world.addCar(params, {0, 0, -150}, {});
  car.setAids({.tractionAssist = true});
  SlideFigures f;
  float t = 0, previous = 0;
  int phase = 0;  // 0 speed up, 1 entry, 2 hold
  float entryAt = 0;
  float sum = 0;
  int n = 0;
  car.setController([&](const CarPhysics& c, float dt) {
    CarInput in;
    const float beta = c.bodySlipAngle();
    if (phase == 0) {
      in.throttle = 0.7f;
      if (c.speedKmh() > 45) phase = 1, entryAt = t;
    } else if (phase == 1) {
      in.throttle = 1;
      in.steer = 1;
      in.handbrake = t - entryAt < 0.3f ? 1.0f : 0.0f;
      if (beta < -15 * kDeg) phase = 2, entryAt = t, f.startKmh = c.speedKmh();
    } else {
      const float rate = (beta - previous) / dt;
      const float front =
          std::atan2(c.lateralSpeed() + c.params().cgToFront * c.yawRate(), c.forwardSpeed());
      const float wheel =
          front + std::clamp(0.05f + 0.6f * (beta + 35 * kDeg) + 0.15f * rate, -0.15f, 0.25f);
      in.steer = c.steerInputFor(wheel);
      in.throttle = 1;
    }
    previous = beta;
    t += dt;
    return in;
  });
  while (t < 30 && !(phase == 2 && t - entryAt >= seconds)) {
    world.step();
    if (std::getenv("QB_SLIDE_TRACE") && world.stepCount() % 12 == 0)
      std::printf(
          "t=%.2f ph=%d v=%.0f b=%.1f r=%.2f g=%d rpm=%.0f sx=%.2f thr=%.1f hb=%.1f st=%.2f\n", t,
          phase, car.speedKmh(), car.bodySlipAngle() / kDeg, car.yawRate(), car.gear(), car.rpm(),
          car.wheel(kRearRight).slipRatio, car.input().throttle, car.input().handbrake,
          car.steerAngle() / kDeg);
    if (phase == 2 && t - entryAt > 1.0f) {
      const float b = std::fabs(car.bodySlipAngle()) / kDeg;
      f.minSlipDeg = std::min(f.minSlipDeg, b);
      f.maxSlipDeg = std::max(f.maxSlipDeg, b);
      f.minKmh = std::min(f.minKmh, car.speedKmh());
      f.lowestGear = std::min(f.lowestGear, car.gear());
      f.highestGear = std::max(f.highestGear, car.gear());
      sum += b;
      ++n;
      f.heldSeconds += car.isDrifting() ? world.fixedStep() : 0;
    }
  }
  f.endKmh = car.speedKmh();
  f.meanSlipDeg = n ? sum / n : 0;
  return f;
}

TEST(Slide, HeldAtFullThrottleBySteeringAlone) {
  for (const CarParams& params : {CarParams::driftCar(), CarParams::roadCar()}) {
    const SlideFigures f = slideAtFullThrottle(params, 6.0f);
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

// Automatic box in a slide: the gear holds while the rear slips, unless the engine reaches the
// limiter (then up) or the revs fall low (then down).
TEST(Gearbox, ShiftsInASlideOnlyWhenTheRevsCallForIt) {
  const CarParams p = CarParams::driftCar();
  struct Case {
    float rpmShare;  // engine speed as a share of redline, from the driven wheels' spin
    float forwardSpeed;
    int expected;  // gear after the step, from second
  } cases[] = {
      {0.95f, 11, 2},   // past the grip shift point, but sliding: holds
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
