#pragma once

#include "platform/vehicle/control/driver.hpp"
#include "platform/vehicle/control/steering_ramp.hpp"

namespace qb {

// The player's driver: keyboard, gamepad, mouse and the on-screen controls (all of which feed the
// runtime's input state), read once per frame; the reset key R puts the car upright.
class PlayerDriver final : public Driver {
 public:
  void beforeSteps(CarController& car, float dt) override;
  CarInput drive(const CarPhysics&, float) override { return input_; }

  float steering() const { return steer_; }  // the ramped steering position, -1..1

 private:
  CarInput input_{};
  float steer_ = 0;
  SteeringRamp ramp_;
};

}  // namespace qb
