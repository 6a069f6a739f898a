#pragma once

// What the physics world reports to the game once per frame.

#include <string>

#include "platform/core/math.hpp"

namespace qb {

// A car's chassis entered a trigger volume (reported once per entry).
struct TriggerEvent {
  int carId = 0;
  int triggerId = 0;
  std::string tag;
};

// A car's chassis touched a static collider or another car it was not touching the step before.
struct CollisionEvent {
  int carId = 0;
  std::string otherTag;
  int otherCarId = -1;    // the other car's id, -1 for static scenery
  float impactSpeed = 0;  // m/s along the contact normal, just before the hit
  float impulse = 0;      // N·s the solver applied at the touching points in the hit's step
  Vec3 point{};           // world, on the car: the point of the fastest approach
};

}  // namespace qb
