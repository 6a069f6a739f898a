/*
 * Turns held keys or device tilt into a steering position. The ramp stores no position: the caller
 * passes the last one back in at each step.
 */
#include "platform/vehicle/control/steering_ramp.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

float SteeringRamp::maxLock(float speedKmh) const {
  // With the defaults, 70 km/h gives t = 0.5 and a lock of 0.725; from 140 km/h on it stays at
  // 0.45.
  const float t = std::clamp(std::fabs(speedKmh) / speedForMinLock, 0.0f, 1.0f);
  return 1.0f - (1.0f - lockAtSpeed) * t;
}

float SteeringRamp::step(float current, float target, float speedKmh, float dt) const {
  const float lock = maxLock(speedKmh);
  const float goal = std::clamp(target, -1.0f, 1.0f) * lock;
  if (goal == 0 || (current != 0 && (goal > 0) != (current > 0))) {
    // Released, or reversed: back through the centre at the return rate.
    const float next = current > 0 ? std::max(0.0f, current - returnRate * dt)
                                   : std::min(0.0f, current + returnRate * dt);
    // A reversal waits at this side until the centre is reached, then moves outwards from 0 within
    // the same step.
    if (goal == 0 || next != 0) return next;
    current = 0;
  }
  const float sign = goal > 0 ? 1.0f : -1.0f;
  float magnitude = std::fabs(current);
  // Half is measured against the lock at this speed, not against full lock.
  const float rate = magnitude < 0.5f * lock ? rateBelowHalf : rateAboveHalf;
  if (magnitude > std::fabs(goal)) {
    magnitude = std::max(std::fabs(goal), magnitude - returnRate * dt);  // lock shrank with speed
  } else {
    magnitude = std::min(std::fabs(goal), magnitude + rate * dt);
  }
  return sign * magnitude;
}

float tiltSteer(float rollDegrees, float fullLockDegrees) {
  if (fullLockDegrees <= 0) return 0;
  return std::clamp(rollDegrees / fullLockDegrees, -1.0f, 1.0f);
}

}  // namespace qb
