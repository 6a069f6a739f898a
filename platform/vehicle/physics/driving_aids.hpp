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

// Road wheel lock (rad) left at a speed (km/h): full lock when parking, falling with speed so a
// held key neither spins the car at speed nor leaves it without a turn at low speed.
float speedLock(float maxSteer, float kmh);

// Share of the steering that is measured from the front axle's direction of travel rather than
// from the car's nose, by body slip (rad): none under 8 degrees, all from 18. In a slide the
// centred wheel points where the car goes, so letting go of the steering holds the slide.
float travelCentring(float bodySlip);

// Traction assistance on the throttle, by the driven wheels' slip ratio and the body slip (rad):
// near straight (under 6 degrees, fading out by 15) the slip is held near twice the tyre's peak,
// so full throttle neither spins the car nor burns out; from 35 degrees (fully from 55) the slip
// is held near kSlideSlip, so a slide at full throttle levels out instead of spinning.
float assistThrottle(float throttle, float drivenSlipRatio, float peakSlip, float bodySlip);
inline constexpr float kSlideSlip = 0.5f;
// Weight (0..1) of the slide side of the traction assistance at a body slip (rad).
float slideAssistWeight(float bodySlip);

}  // namespace qb::aids
