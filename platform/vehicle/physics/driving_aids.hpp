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

// Traction assistance on the throttle, by the driven wheels' slip ratio and slip angle (rad) and
// the body slip (rad). Near straight (under 6 degrees, fading out by 15) the slip is held near
// twice the tyre's peak, so full throttle neither spins the car nor burns out. In a slide (from 15
// degrees, fully from 30) the spin is held near the ratio at which the sliding tyre's force no
// longer pushes along its path (neutralSlipRatio): more throttle then turns into tyre smoke, not
// speed, so a slide at full throttle holds its speed instead of running away or spinning.
// slideExcess: the driven wheels' least slip ratio past neutralSlipRatio of their slip angle and
// the allowance of slideThrust.
float assistThrottle(float throttle, float drivenSlipRatio, float peakSlip, float bodySlip,
                     float slideExcess);
inline constexpr float kSlideCutBand = 0.1f;  // slip ratio over which the cut grows to all
// The slip ratio allowed past the neutral one in a slide, after a step of dt s: raised while a
// slide at (nearly) full throttle slows faster than kSlideSpeedRate and lowered while it is
// faster, so the drive makes up for what the front tyres and the air take and no more, whatever
// the car. speedRate: m/s² of the car's speed change over the last step.
float slideThrust(float thrust, float throttle, float bodySlip, float speedRate, float dt);
inline constexpr float kSlideThrustSlip = 0.05f;     // where a slide starts
inline constexpr float kSlideThrustMax = 0.4f;       // at most
inline constexpr float kSlideSpeedRate = -0.15f;     // m/s² (about -0.5 km/h per second) aimed at
inline constexpr float kSlideThrustGain = 0.3f;      // slip ratio per s per m/s² off that
inline constexpr float kSlideThrustThrottle = 0.9f;  // throttle from which it adapts
inline constexpr float kSlideThrustReturn = 2.0f;    // 1/s back to kSlideThrustSlip out of a slide
// Slip ratio at which a tyre sliding at this slip angle (rad) pulls across its path only: the
// combined slip (sx, tan a) is then at right angles to the contact's velocity, sx = tan(a)^2.
float neutralSlipRatio(float drivenSlipAngle);
// Weight (0..1) of the slide side of the throttle assistance at a body slip (rad).
float slideThrustWeight(float bodySlip);
// Weight (0..1) of the yaw damping of a big slide at a body slip (rad): from 35 degrees, full
// from 55.
float slideAssistWeight(float bodySlip);

}  // namespace qb::aids
