#pragma once

// A person at a keyboard imitating another driver's wishes (the drift autopilot's): steering is
// left, right or nothing through a steering ramp, the pedals are on or off. Decisions come at a
// fixed rate and take effect a reaction time later, as a person's presses would.

#include <deque>
#include <functional>

#include "platform/vehicle/physics/car_input.hpp"

namespace qb {

// The keys held at one moment: steer -1 (left), 0 or +1 (right).
struct KeyPresses {
  int steer = 0;
  bool throttle = false;
  bool brake = false;
  bool handbrake = false;
};

struct KeyboardDriverParams {
  float decisionRate = 10.0f;  // decisions per second
  float reactionTime = 0.25f;  // s from seeing the car to the keys changing
  float pedalOn = 0.5f;        // a wished brake or handbrake at least this far down is pressed

  static KeyboardDriverParams casual() { return {10.0f, 0.25f}; }
  static KeyboardDriverParams skilled() { return {20.0f, 0.15f}; }
};

class KeyboardDriver {
 public:
  // The game's steering ramp: the steering position (-1..1) after dt seconds with a key held
  // (-1, 0, +1) at a speed (km/h).
  using Ramp = std::function<float(float position, int key, float speedKmh, float dt)>;

  KeyboardDriver(const KeyboardDriverParams& params, Ramp ramp);

  // One physics step of dt seconds: the wish for this step, the steering position now and the
  // car's speed. Returns the keys held during the step.
  KeyPresses update(const CarInput& wish, float steerPosition, float speedKmh, float dt);

  const KeyboardDriverParams& params() const { return params_; }

 private:
  struct Pending {
    double at = 0;  // s on the driver's clock when the keys change
    KeyPresses keys;
  };
  KeyPresses decide(const CarInput& wish, float steerPosition, float speedKmh);

  KeyboardDriverParams params_;
  Ramp ramp_;
  double clock_ = 0;
  double nextDecision_ = 0;
  std::deque<Pending> pending_;
  KeyPresses held_;
  float throttleCarry_ = 0;  // wished minus pressed throttle so far: a pulsed key averages it
};

}  // namespace qb
