#pragma once

#include <algorithm>

#include "platform/vehicle/physics/car_input.hpp"

namespace qb {

// Throttle or brake that bring a car's forward speed to the wanted one (both m/s): throttle in
// proportion below it, brake only once 2 m/s over it, so a car cruises without pumping the pedals.
inline void holdSpeed(CarInput& in, float speed, float wanted) {
  if (speed < wanted) {
    in.throttle = std::clamp((wanted - speed) * 0.4f, 0.15f, 1.0f);
  } else if (speed > wanted + 2) {
    in.brake = std::clamp((speed - wanted) * 0.15f, 0.0f, 0.8f);
  }
}

}  // namespace qb
