#pragma once

// What the driver (a player or an autopilot) gives a car each step, the driving aids it may use
// and what a wheel reports back.

#include "platform/core/math.hpp"

namespace qb {

struct CarInput {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1
  float steer = 0;      // -1..1, already ramped; road wheel angle = steer * maxSteer, + turns right
  float handbrake = 0;  // 0..1
};

struct Aids {
  bool abs = false;
  bool tractionControl = false;
  bool stability = false;
  bool steeringAssist = false;  // speed-sensitive lock and automatic counter-steer
  bool tractionAssist = false;  // yaw damping and a rear slip cap in big slides
};

enum WheelIndex : int { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };
inline constexpr int kWheelCount = 4;
inline constexpr bool isRearWheel(int i) { return i >= kRearLeft; }

struct WheelState {
  bool grounded = false;
  float slipRatio = 0;              // longitudinal slip, + when spinning faster than the ground
  float slipAngle = 0;              // rad, + when the contact slides to the wheel's right
  float slipSpeed = 0;              // m/s the tread slides over the ground (smoke, squeal)
  Vec3 contactPoint{};              // world, or the ray's end when in the air
  float suspensionCompression = 0;  // m, 0 at full droop
  float spin = 0;                   // rad/s, + rolling forward
  float load = 0;                   // N on the ground
};

}  // namespace qb
