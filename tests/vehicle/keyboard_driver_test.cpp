#include "platform/vehicle/physics/keyboard_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/vehicle/physics/driving_aids.hpp"
#include "platform/vehicle/physics/telemetry.hpp"

namespace qb {
namespace {

constexpr float kStep = 1.0f / 120;
constexpr float kDeg = 0.017453292f;

// A ramp of 3 lock per second each way, 5 back to the centre, like the game's keys.
float ramp(float position, int key, float, float dt) {
  if (key == 0)
    return position > 0 ? std::max(0.0f, position - 5 * dt) : std::min(0.0f, position + 5 * dt);
  return std::clamp(position + 3.0f * static_cast<float>(key) * dt, -1.0f, 1.0f);
}

// Seconds from the wish changing at t = 0 to the key changing, for each kind of player.
TEST(KeyboardDriver, KeysFollowTheWishOneReactionTimeLate) {
  struct Case {
    KeyboardDriverParams params;
    float reaction;
  } cases[] = {{KeyboardDriverParams::casual(), 0.25f}, {KeyboardDriverParams::skilled(), 0.15f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reaction);
    KeyboardDriver person(c.params, ramp);
    float firstThrottle = -1, firstRight = -1, steer = 0;
    for (int i = 0; i < 240; ++i) {
      const KeyPresses k = person.update({.throttle = 1, .steer = 0.6f}, steer, 40, kStep);
      steer = ramp(steer, k.steer, 40, kStep);
      if (k.throttle && firstThrottle < 0) firstThrottle = i * kStep;
      if (k.steer > 0 && firstRight < 0) firstRight = i * kStep;
    }
    EXPECT_NEAR(firstThrottle, c.reaction, kStep);
    EXPECT_NEAR(firstRight, c.reaction, kStep);
    EXPECT_NEAR(steer, 0.6f, 0.35f) << "taps keep the wheel about the wished position";
  }
}

// A wish that flickers faster than the player decides is followed only at decisions.
TEST(KeyboardDriver, DecidesOnlyAtItsRate) {
  for (KeyboardDriverParams params :
       {KeyboardDriverParams::casual(), KeyboardDriverParams::skilled()}) {
    KeyboardDriver person(params, ramp);
    int changes = 0;
    bool last = false;
    const int steps = 120 * 4;
    for (int i = 0; i < steps; ++i) {
      const bool on = (i / 3) % 2 == 0;  // 20 changes a second
      const KeyPresses k = person.update({.throttle = on ? 1.0f : 0.0f}, 0, 0, kStep);
      changes += k.throttle != last;
      last = k.throttle;
    }
    EXPECT_LE(changes, static_cast<int>(params.decisionRate * 4) + 1) << params.decisionRate;
  }
}

TEST(TractionAssist, CutsWheelSpinWhenStraightAndGradesASlideByItsThrust) {
  const float peak = 0.12f;
  struct Case {
    float slipDeg, slipRatio, excess, throttle;
  } cases[] = {
      {0, 0.1f, 0, 1},           // in grip: untouched
      {0, 0.6f, 0, 0},           // burning out straight: cut
      {30, 0.6f, 0, 1},          // a slide spinning at its neutral ratio: the driver's throttle
      {30, 0.7f, 0.05f, 0.5f},   // half the cut band past it: half the throttle
      {30, 0.9f, 0.2f, 0},       // well past it: all cut
      {17, 0.9f, 0.2f, 0.5f},    // half way into the slide band: half the cut
      {-30, 0.2f, -0.3f, 1},     // a slide the wheels do not push: untouched
      {8, 2.0f, 1.0f, 0.2222f},  // between grip and slide: only the fading straight cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slipDeg);
    EXPECT_NEAR(aids::assistThrottle(1, c.slipRatio, peak, c.slipDeg * kDeg, c.excess), c.throttle,
                1e-3f);
  }
  // The sliding tyre's force stands across its path at sx = tan(a)^2.
  EXPECT_NEAR(aids::neutralSlipRatio(0), 0, 1e-6f);
  EXPECT_NEAR(aids::neutralSlipRatio(-45 * kDeg), 1, 1e-5f);
  EXPECT_NEAR(aids::neutralSlipRatio(30 * kDeg), 1.0f / 3, 1e-5f);
}

TEST(TractionAssist, SlideThrustFollowsTheSpeedAtFullThrottle) {
  const float dt = 1.0f / 120, start = aids::kSlideThrustSlip;
  const float slide = 30 * kDeg;
  EXPECT_GT(aids::slideThrust(start, 1, slide, -1.0f, dt), start) << "slowing: more push";
  EXPECT_LT(aids::slideThrust(start, 1, slide, 1.0f, dt), start) << "speeding up: less";
  EXPECT_EQ(aids::slideThrust(start, 0.5f, slide, -1.0f, dt), start) << "a lifted foot: kept";
  EXPECT_EQ(aids::slideThrust(0, 1, slide, 5.0f, dt), 0) << "never below the neutral ratio";
  EXPECT_LE(aids::slideThrust(aids::kSlideThrustMax, 1, slide, -5.0f, dt), aids::kSlideThrustMax);
  float out = aids::kSlideThrustMax;
  for (int i = 0; i < 600; ++i) out = aids::slideThrust(out, 1, 0, 0, dt);
  EXPECT_NEAR(out, start, 1e-3f) << "out of a slide it returns to the start";
}

TEST(Steering, LockFallsWithSpeedAndSlidesMeasureFromTheTravel) {
  const float maxSteer = 38 * kDeg;
  EXPECT_FLOAT_EQ(aids::speedLock(20 * kDeg, 0), 20 * kDeg) << "never past the car's own lock";
  EXPECT_NEAR(aids::speedLock(maxSteer, 0) / kDeg, 34.5f, 0.1f);
  EXPECT_NEAR(aids::speedLock(maxSteer, 40) / kDeg, 19.0f, 0.1f);
  EXPECT_NEAR(aids::speedLock(maxSteer, 80) / kDeg, 13.1f, 0.1f);
  EXPECT_EQ(aids::travelCentring(5 * kDeg), 0);
  EXPECT_NEAR(aids::travelCentring(-13 * kDeg), 0.5f, 1e-4f);
  EXPECT_EQ(aids::travelCentring(30 * kDeg), 1);
}

TEST(Telemetry, RowsHaveTheHeadersColumns) {
  TelemetrySample s;
  s.time = 1.5;
  s.gear = 2;
  s.slipRatio[3] = 0.25f;
  auto columns = [](const std::string& line) {
    return std::count(line.begin(), line.end(), ',') + 1;
  };
  const std::string row = telemetryRow(s);
  EXPECT_EQ(columns(row), columns(telemetryHeader()));
  EXPECT_EQ(row.substr(0, 7), "1.5000,");
  EXPECT_NE(row.find(",2,"), std::string::npos);
  EXPECT_NE(row.find(",0.2500,"), std::string::npos);
}

}  // namespace
}  // namespace qb
