// Pure pieces of the vehicle layer: digital steering, the steering modes and the stored tuning.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/vehicle/control/car_tuning.hpp"
#include "platform/vehicle/control/steering_ramp.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {
namespace {

// Seconds of holding a direction until the wheel reaches `share` of full lock.
float secondsTo(const SteeringRamp& ramp, float share, float speedKmh) {
  float steer = 0;
  const float dt = 1.0f / 120;
  for (int i = 1; i < 2000; ++i) {
    steer = ramp.step(steer, 1, speedKmh, dt);
    if (steer >= share - 1e-6f) return i * dt;
  }
  return INFINITY;
}

TEST(SteeringRamp, RampsToLockFasterBelowHalfAndReturnsQuickly) {
  const SteeringRamp ramp;
  const float toHalf = secondsTo(ramp, 0.5f, 0);
  const float toFull = secondsTo(ramp, 1.0f, 0);
  EXPECT_GT(toHalf, 0.1f) << "no snap to full lock";
  EXPECT_LT(toHalf, toFull - toHalf) << "the second half of the travel is slower";
  EXPECT_LT(toFull, 1.0f);

  // Let go at full lock: back at the centre well before the wheel got there.
  float steer = 1;
  float t = 0;
  while (steer > 0 && t < 5) {
    steer = ramp.step(steer, 0, 0, 1.0f / 120);
    t += 1.0f / 120;
  }
  EXPECT_EQ(steer, 0);
  EXPECT_LT(t, toFull / 2);

  // Reversing passes through the centre at the return rate rather than jumping.
  const float reversed = ramp.step(1, -1, 0, 0.05f);
  EXPECT_GT(reversed, 0);
}

TEST(SteeringRamp, LessLockAtSpeed) {
  const SteeringRamp ramp;
  struct Case {
    float kmh;
    float lock;
  } cases[] = {{0, 1}, {70, 0.725f}, {140, 0.45f}, {250, 0.45f}, {-70, 0.725f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    EXPECT_NEAR(ramp.maxLock(c.kmh), c.lock, 1e-5f);
    float steer = 0;
    for (int i = 0; i < 600; ++i) steer = ramp.step(steer, -1, c.kmh, 1.0f / 120);
    EXPECT_NEAR(steer, -c.lock, 1e-5f);
  }
  // Speeding up with the wheel at full lock brings it in to the new limit.
  EXPECT_LT(ramp.step(1, 1, 140, 0.5f), 1);
}

TEST(SteeringRamp, TiltReachesFullLockAtTheSetting) {
  EXPECT_FLOAT_EQ(tiltSteer(22.5f, 45), 0.5f);
  EXPECT_FLOAT_EQ(tiltSteer(-45, 45), -1);
  EXPECT_FLOAT_EQ(tiltSteer(80, 45), 1);
  EXPECT_FLOAT_EQ(tiltSteer(10, 0), 0);
}

TEST(SteeringModes, ControlTypeSetsTheTwoFlagsOrNothing) {
  struct Case {
    const char* text;
    bool applied, tilt, wheel;
  } cases[] = {
      {"Steering Wheel", true, false, true}, {"Buttons", true, false, false},
      {"Tilt", true, true, false},           {"", false, true, true},
      {"tilt", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VehicleSettings s;
    s.steerByTilt = true;
    s.steeringWheel = true;
    EXPECT_EQ(applyControlType(s, c.text), c.applied);
    EXPECT_EQ(s.steerByTilt, c.tilt);
    EXPECT_EQ(s.steeringWheel, c.wheel);
  }
}

TEST(CarTuning, ColourTextReadsBackAndRejectsJunk) {
  const Color c{0.1f, 0.25f, 1.0f / 3.0f, 1};
  const auto back = decodeColor(encodeColor(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->r, c.r);
  EXPECT_EQ(back->g, c.g);
  EXPECT_EQ(back->b, c.b);
  EXPECT_EQ(back->a, c.a);
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,3,4 "}) {
    EXPECT_FALSE(decodeColor(bad)) << bad;
  }
}

}  // namespace
}  // namespace qb
