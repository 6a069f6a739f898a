#pragma once

#include "platform/vehicle/physics/car_input.hpp"

namespace qb {

class CarController;
class CarPhysics;

// Who drives a car: the player's controls, an autopilot or traffic. A car does what its one
// driver says and never reads a key itself.
class Driver {
 public:
  virtual ~Driver() = default;

  // Once per frame before the frame's physics steps, with the frame's scaled time in s: what the
  // driver does at frame rate (the player's keys and reset key, on-screen controls).
  virtual void beforeSteps(CarController& /*car*/, float /*dt*/) {}
  // At every physics step: the car's input for the next `dt` seconds.
  virtual CarInput drive(const CarPhysics& car, float dt) = 0;
};

}  // namespace qb
