#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

// Follows a loop of points: steers at a point ahead on the path, holds a cruising speed and
// slows for sharp bends.
class WaypointDriver {
 public:
  WaypointDriver(std::vector<Vec3> points, float speed);
  CarInput update(const CarPhysics& car, float dt);
  std::size_t target() const { return target_; }

  static CarPhysics::Controller controller(std::vector<Vec3> points, float speed);

 private:
  std::vector<Vec3> points_;
  float speed_;
  std::size_t target_ = 0;
};

}  // namespace qb
