#pragma once

#include "platform/vehicle/control/driver.hpp"

namespace qb {

// What a traffic driver wants at a physics step.
struct TrafficIntent {
  float speed = 0;  // m/s along the lane, from the car-following model (0: stop)
  float steer = 0;  // -1..1 towards the lane ahead, + right
  float brake = 0;  // 0..1: brake at least this hard, no throttle (closing on the car ahead)
};

// The traffic layer's driver of a car that the vehicle physics drives: the traffic layer decides
// the speed and the steering (lane graph, junction grants, the gap to the car ahead); this turns
// them into pedals, so a traffic car obeys the same inputs as the player's.
class TrafficDriver : public Driver {
 public:
  virtual TrafficIntent intent(const CarPhysics& car, float dt) = 0;
  CarInput drive(const CarPhysics& car, float dt) final;
};

}  // namespace qb
