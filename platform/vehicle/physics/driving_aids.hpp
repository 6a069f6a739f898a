#pragma once

// The driving aids as pure functions of the car's state; CarPhysics applies them when enabled.

#include <array>

namespace qb::aids {

// ABS: per-wheel brake factor falls at 12/s while the braking slip exceeds the tyre's peak, and
// recovers at 6/s.
float absFactor(float factor, float brake, float slipRatio, float peakSlip, float dt);

// Traction control: throttle cut in proportion to driven-wheel slip above 1.2x the peak slip.
float tractionThrottle(float throttle, float drivenSlipRatio, float peakSlip);

struct StabilityAction {
  std::array<float, 4> brake{};  // extra brake, share of full pedal per wheel (FL, FR, RL, RR)
  float torqueScale = 1.0f;
};

// Stability control: compares the yaw rate (rad/s, + turning right) with vx*tan(steer)/wheelbase,
// capped at 0.85 g / v; brakes the outer front on oversteer or the inner rear on understeer.
StabilityAction stability(float forwardSpeed, float yawRate, float steerAngle, float wheelbase);

// Steering assistance: lock share left at a speed (km/h).
float assistLockFactor(float kmh);
// Blends a road wheel angle towards the front axle's direction of travel once the body slip
// (rad) exceeds 10 degrees: automatic counter-steer.
float assistSteer(float steerAngle, float bodySlip, float frontAxleAngle);

}  // namespace qb::aids
