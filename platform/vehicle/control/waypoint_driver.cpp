/*
 * Drives a car round a closed list of points: it picks the target, steers by the angle to it and
 * lets holdSpeed() work the pedals.
 */
#include "platform/vehicle/control/waypoint_driver.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/vehicle/control/speed_pedals.hpp"

namespace qb {

namespace {

constexpr float kReachRadius = 6;  // m: the next point becomes the target inside this

// Height is ignored, so a point above or below the road can still be reached.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

WaypointDriver::WaypointDriver(std::vector<Vec3> points, float speed)
    : points_(std::move(points)), speed_(speed) {}

CarInput WaypointDriver::update(const CarPhysics& car, float /*dt*/) {
  CarInput in;
  // Returning here also keeps the indexing and the modulo below from meeting an empty list.
  if (points_.empty()) {
    in.brake = 1;
    return in;
  }
  const Vec3 pos = car.position();
  // Wraps from the last point to the first, advancing at most one point per call.
  if (flatDistance(pos, points_[target_]) < kReachRadius) target_ = (target_ + 1) % points_.size();
  const Vec3 to = points_[target_] - pos;
  const Vec3 fwd = car.forward();
  const Vec3 right = car.right();
  // Angle to the target in the ground plane: + to the right.
  const float ahead = to.x * fwd.x + to.z * fwd.z;
  const float side = to.x * right.x + to.z * right.z;
  const float angle = std::atan2(side, ahead);
  // Full lock is reached from 0.5 rad off the target.
  in.steer = std::clamp(angle * 2.0f, -1.0f, 1.0f);
  // At 0.5 rad this asks for 0.7 of the cruising speed, and never for less than 0.35 of it.
  const float wanted = speed_ * std::clamp(1.0f - std::fabs(angle) * 0.6f, 0.35f, 1.0f);
  holdSpeed(in, car.forwardSpeed(), wanted);
  return in;
}

CarPhysics::Controller WaypointDriver::controller(std::vector<Vec3> points, float speed) {
  // Shared ownership keeps the driver alive with the callable, and copies of it advance the same
  // target.
  auto driver = std::make_shared<WaypointDriver>(std::move(points), speed);
  return [driver](const CarPhysics& car, float dt) { return driver->update(car, dt); };
}

}  // namespace qb
