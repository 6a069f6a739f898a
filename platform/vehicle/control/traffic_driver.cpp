#include "platform/vehicle/control/traffic_driver.hpp"

#include <algorithm>

#include "platform/vehicle/control/speed_pedals.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

CarInput TrafficDriver::drive(const CarPhysics& car, float dt) {
  const TrafficIntent wish = intent(car, dt);
  CarInput in;
  in.steer = std::clamp(wish.steer, -1.0f, 1.0f);
  const float speed = car.forwardSpeed();
  if (wish.speed <= 0) {
    // Stop, then hold on the handbrake: a brake held at a standstill would select reverse.
    if (speed > 0.5f) {
      in.brake = 0.8f;
    } else {
      in.handbrake = 1;
    }
  } else {
    holdSpeed(in, speed, wish.speed);
    if (wish.brake > 0) {
      in.throttle = 0;
      // At walking pace the handbrake: the brake pedal would select reverse.
      if (speed > 0.5f) {
        in.brake = std::max(in.brake, std::min(wish.brake, 1.0f));
      } else {
        in.handbrake = 1;
      }
    }
  }
  return in;
}

}  // namespace qb
