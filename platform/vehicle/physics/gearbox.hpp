#pragma once

// Automatic and semi-automatic gearbox. Automatic: shifts by engine speed, holds the gear while
// the rear slides, and engages reverse when the brake is held near a standstill (the pedals then
// swap roles). Semi-automatic: a lever picks the direction, the box still shifts within it.

#include "platform/vehicle/physics/car_params.hpp"

namespace qb {

struct Pedals {
  float throttle = 0;  // drives the car in the engaged direction
  float brake = 0;
};

class Gearbox {
 public:
  // Forward speed (m/s), driven wheel spin (rad/s) and rear combined slip feed the shift rules.
  struct Sense {
    float forwardSpeed = 0;
    float drivenSpin = 0;
    float rearSlip = 0;
  };

  // Reverse engages after the brake is held this long under kReverseSpeed.
  static constexpr float kReverseHold = 0.2f;
  static constexpr float kReverseSpeed = 1.0f;  // m/s
  static constexpr float kRearSlipHold = 0.3f;
  static constexpr float kSlideDownShare = 0.25f;  // of redline: a slide shifts down below this
  static constexpr float kSlideShiftSpeed = 5.0f;  // m/s: a slide shifts up when it moves on

  // Advances the box one step and returns the pedals as the drivetrain sees them.
  Pedals update(const CarParams& p, Pedals driver, const Sense& s, float dt);

  void reset(int gear = 1);
  int gear() const { return gear_; }
  bool shifting() const { return shiftTimer_ > 0; }
  // Gear times final drive, negative in reverse, 0 in neutral.
  float totalRatio(const CarParams& p) const { return ratioOf(p, gear_); }
  static float ratioOf(const CarParams& p, int gear);
  // Engine speed (rev/min) the wheels would give in a gear.
  static float rpmFor(const CarParams& p, int gear, float drivenSpin);

  void setAutomatic(bool on) { automatic_ = on; }
  bool automatic() const { return automatic_; }
  void setDirection(int dir) { direction_ = dir < 0 ? -1 : 1; }
  int direction() const { return direction_; }

 private:
  void shiftTo(const CarParams& p, int gear);

  int gear_ = 1;
  float shiftTimer_ = 0;
  float reverseTimer_ = 0;
  bool automatic_ = true;
  int direction_ = 1;
};

}  // namespace qb
