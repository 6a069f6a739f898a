#include "platform/vehicle/physics/drivetrain.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);
}

DriveTorque driveTorque(const CarParams& p, float ratio, float drivenSpin, float throttle,
                        float powerScale, float previousRpm, float dt) {
  DriveTorque d;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  if (ratio == 0.0f) {
    // Free revving: the engine chases a speed set by the throttle.
    float target = p.idleRpm + (p.redline - p.idleRpm) * throttle;
    d.rpm = previousRpm + (target - previousRpm) * std::min(1.0f, 6.0f * dt);
    return d;
  }
  float wheelRpm = drivenSpin * ratio * kRadPerSecToRpm;
  float launch = p.idleRpm + (p.launchRpm - p.idleRpm) * throttle;
  float engine = 0.0f;
  if (wheelRpm < launch) {
    // The clutch slips: the engine holds the launch speed and passes its torque on.
    d.rpm = std::max(launch, p.idleRpm);
    engine = throttle * p.torqueAt(d.rpm);
  } else {
    d.clutchLocked = true;
    d.rpm = wheelRpm;
    float braking = p.engineBraking * std::min(1.0f, d.rpm / p.redline) * (1.0f - throttle);
    engine = d.rpm > p.redline ? -p.engineBraking : throttle * p.torqueAt(d.rpm) - braking;
    d.engineInertia = p.engineInertia * ratio * ratio;
  }
  d.wheelTorque = engine * powerScale * ratio * p.efficiency;
  return d;
}

}  // namespace qb
