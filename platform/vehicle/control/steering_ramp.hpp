#pragma once

namespace qb {

// Digital steering (keys, on-screen buttons) that a player can hold a slide with: the wheel
// moves towards full lock at a finite rate, faster below half lock than above, returns to the
// centre quickly when released, and full lock shrinks with speed.
struct SteeringRamp {
  float rateBelowHalf = 3.0f;   // lock per second while under half lock
  float rateAboveHalf = 1.4f;   // lock per second beyond half lock
  float returnRate = 5.0f;      // lock per second back to the centre
  float lockAtSpeed = 0.45f;    // share of full lock left at `speedForMinLock`
  float speedForMinLock = 140;  // km/h

  // The new steering position (-1..1) after dt seconds with the target -1, 0 or +1 held.
  float step(float current, float target, float speedKmh, float dt) const;
  float maxLock(float speedKmh) const;
};

// Tilt steering: the device's roll in degrees to a steering position, full lock at
// `fullLockDegrees`.
float tiltSteer(float rollDegrees, float fullLockDegrees);

}  // namespace qb
