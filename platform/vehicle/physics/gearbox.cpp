#include "platform/vehicle/physics/gearbox.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

float Gearbox::ratioOf(const CarParams& p, int gear) {
  if (gear < 0) return -p.reverseRatio * p.finalDrive;
  if (gear == 0) return 0.0f;
  return p.gearRatios[std::min(gear, p.gearCount) - 1] * p.finalDrive;
}

float Gearbox::rpmFor(const CarParams& p, int gear, float drivenSpin) {
  return drivenSpin * ratioOf(p, gear) * (60.0f / (2.0f * std::numbers::pi_v<float>));
}

void Gearbox::reset(int gear) {
  gear_ = gear;
  shiftTimer_ = 0;
  reverseTimer_ = 0;
}

void Gearbox::shiftTo(const CarParams& p, int gear) {
  if (gear == gear_) return;
  gear_ = gear;
  shiftTimer_ = p.shiftTime;
}

Pedals Gearbox::update(const CarParams& p, Pedals driver, const Sense& s, float dt) {
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  Pedals out = driver;
  if (automatic_) {
    // Auto-reverse: the pedal that slows the car, held near a standstill, drives the other way.
    bool forward = gear_ >= 0;
    float slowing = forward ? driver.brake : driver.throttle;
    float going = forward ? driver.throttle : driver.brake;
    float along = forward ? s.forwardSpeed : -s.forwardSpeed;
    if (slowing > 0.1f && slowing > going && along < kReverseSpeed) {
      reverseTimer_ += dt;
      if (reverseTimer_ >= kReverseHold) {
        shiftTo(p, forward ? -1 : 1);
        reverseTimer_ = 0;
      }
    } else if (going > 0.1f || along >= kReverseSpeed) {
      // A pedal tapped on and off still counts as held: only driving on starts the time again.
      reverseTimer_ = 0;
    }
    if (gear_ < 0) out = {driver.brake, driver.throttle};
  } else {
    reverseTimer_ = 0;
    if (direction_ < 0 && gear_ >= 0) shiftTo(p, -1);
    if (direction_ > 0 && gear_ <= 0) shiftTo(p, 1);
  }
  if (gear_ == 0) gear_ = 1;

  if (gear_ > 0 && !shifting()) {
    float rpm = rpmFor(p, gear_, s.drivenSpin);
    float up = p.shiftUpFraction * p.redline;
    float down = p.shiftDownFraction * p.redline;
    // A moving slide shifts up where the revs call for it, as in grip; wheels spinning against a
    // wall hold their gear. A slide shifts down only at low revs.
    bool slideHolds = s.rearSlip > kRearSlipHold && std::fabs(s.forwardSpeed) < kSlideShiftSpeed;
    if (gear_ < p.gearCount && rpm > up && !slideHolds) {
      shiftTo(p, gear_ + 1);
    } else if (gear_ > 1 && rpm < down && rpmFor(p, gear_ - 1, s.drivenSpin) < 0.9f * up &&
               (s.rearSlip <= kRearSlipHold || rpm < kSlideDownShare * p.redline)) {
      shiftTo(p, gear_ - 1);
    }
  }
  return out;
}

}  // namespace qb
