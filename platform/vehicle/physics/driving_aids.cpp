/*
 * Turns the car's slip, yaw and speed into brake shares, throttle cuts and steering angles. The
 * functions keep no state: absFactor and slideThrust take their previous value and return the
 * next, so the caller must hand it back each step. The slide weights are clamped linear ramps of
 * the absolute body slip, and slideThrustWeight gates both slideThrust and assistThrottle.
 */
#include "platform/vehicle/physics/driving_aids.hpp"

#include <algorithm>
#include <cmath>

namespace qb::aids {

namespace {
constexpr float kDeg = 0.017453292f;
constexpr float kG = 9.81f;
}  // namespace

float absFactor(float factor, float brake, float slipRatio, float peakSlip, float dt) {
  if (brake > 0.0f && slipRatio < -peakSlip) return std::max(0.0f, factor - 12.0f * dt);
  return std::min(1.0f, factor + 6.0f * dt);
}

float tractionThrottle(float throttle, float drivenSlipRatio, float peakSlip) {
  float excess = drivenSlipRatio - 1.2f * peakSlip;
  if (excess <= 0.0f) return throttle;
  // With a peak of 0.1 the cut starts at slip 0.12, halves the throttle at 0.17 and closes it at
  // 0.22.
  return throttle * std::max(0.0f, 1.0f - excess / peakSlip);
}

StabilityAction stability(float forwardSpeed, float yawRate, float steerAngle, float wheelbase) {
  StabilityAction a;
  float v = std::fabs(forwardSpeed);
  // Leaving early at low speed also keeps the division by v below bounded.
  if (v < 3.0f) return a;
  float ref = forwardSpeed * std::tan(steerAngle) / wheelbase;
  float cap = 0.85f * kG / v;
  ref = std::clamp(ref, -cap, cap);
  float err = std::fabs(yawRate) - std::fabs(ref);
  bool sameWay = yawRate * ref >= 0.0f;
  // Rotation against the steering counts in full: yaw 0.1 with ref -0.2 gives 0.3, handled as
  // oversteer.
  if (!sameWay) err = std::fabs(yawRate) + std::fabs(ref);
  if (err > 0.1f) {
    // Oversteer: brake the front wheel on the outside of the rotation.
    float turn = yawRate >= 0.0f ? 1.0f : -1.0f;  // + turning right
    int outerFront = turn > 0 ? 0 : 1;
    a.brake[outerFront] = std::min(1.0f, (err - 0.1f) * 2.0f);
    a.torqueScale = 0.5f;
  } else if (err < -0.1f) {
    // The side comes from ref, since an understeering car may hardly yaw at all.
    float turn = ref >= 0.0f ? 1.0f : -1.0f;
    int innerRear = turn > 0 ? 3 : 2;
    a.brake[innerRear] = std::min(1.0f, (-err - 0.1f) * 2.0f);
    a.torqueScale = 0.5f;
  }
  return a;
}

float assistLockFactor(float kmh) { return std::clamp(1.0f - (kmh - 40.0f) / 200.0f, 0.5f, 1.0f); }

float assistSteer(float steerAngle, float bodySlip, float frontAxleAngle) {
  float w = std::clamp((std::fabs(bodySlip) - 10.0f * kDeg) / (10.0f * kDeg), 0.0f, 1.0f);
  float assisted = frontAxleAngle + 0.25f * steerAngle;
  return steerAngle + (assisted - steerAngle) * w;
}

float speedLock(float maxSteer, float kmh) {
  // 19 degrees at 40 km/h, 13 at 80; the keyboard's ramp takes a little more off at speed.
  const float lock = 1690.0f / (std::fabs(kmh) + 49.0f) * kDeg;
  // A maxSteer of 30 degrees is the smaller one up to about 7 km/h.
  return std::min(maxSteer, lock);
}

float travelCentring(float bodySlip) {
  return std::clamp((std::fabs(bodySlip) - 8.0f * kDeg) / (10.0f * kDeg), 0.0f, 1.0f);
}

float slideAssistWeight(float bodySlip) {
  return std::clamp((std::fabs(bodySlip) - 35.0f * kDeg) / (20.0f * kDeg), 0.0f, 1.0f);
}

float slideThrustWeight(float bodySlip) {
  return std::clamp((std::fabs(bodySlip) - 12.0f * kDeg) / (10.0f * kDeg), 0.0f, 1.0f);
}

float neutralSlipRatio(float drivenSlipAngle) {
  // The 70 degree limit keeps the tangent finite near 90 and the result under about 7.6.
  const float t = std::tan(std::min(std::fabs(drivenSlipAngle), 70.0f * kDeg));
  return t * t;
}

float slideThrust(float thrust, float throttle, float bodySlip, float speedRate, float dt) {
  if (slideThrustWeight(bodySlip) <= 0.0f) {
    // Out of a slide it returns to where the next one starts.
    return thrust + (kSlideThrustSlip - thrust) * std::min(1.0f, kSlideThrustReturn * dt);
  }
  if (throttle < kSlideThrustThrottle) return thrust;  // a lifted foot slows the car on purpose
  // A speedRate of -1.15 raises the allowance by 0.3 per second; a steady speed lowers it by
  // 0.045.
  const float next = thrust + kSlideThrustGain * (kSlideSpeedRate - speedRate) * dt;
  return std::clamp(next, 0.0f, kSlideThrustMax);
}

float assistThrottle(float throttle, float drivenSlipRatio, float peakSlip, float bodySlip,
                     float slideExcess) {
  const float beta = std::fabs(bodySlip);
  const float straight = std::clamp((15.0f * kDeg - beta) / (9.0f * kDeg), 0.0f, 1.0f);
  // Nothing is cut up to twice the peak slip, everything from four times.
  const float gripCut =
      std::clamp((drivenSlipRatio - 2.0f * peakSlip) / (2.0f * peakSlip), 0.0f, 1.0f);
  const float slide = slideThrustWeight(bodySlip);
  const float slideCut = std::clamp(slideExcess / kSlideCutBand, 0.0f, 1.0f);
  return throttle * (1.0f - straight * gripCut) * (1.0f - slide * slideCut);
}

}  // namespace qb::aids
