#pragma once

// A flat arena for the vehicle tests: a ground plane and four walls around the origin.

#include "platform/vehicle/physics/physics_world.hpp"

namespace qb::test {

inline constexpr float kArenaHalf = 40.0f;  // m from the centre to each wall's inner face

inline void buildArena(PhysicsWorld& world, float half = kArenaHalf) {
  world.addStaticPlane({0, 1, 0}, {0, 0, 0}, "Ground");
  world.addStaticBox({half + 0.5f, 1, 0}, {}, {0.5f, 1, half + 1}, "Wall");
  world.addStaticBox({-half - 0.5f, 1, 0}, {}, {0.5f, 1, half + 1}, "Wall");
  world.addStaticBox({0, 1, half + 0.5f}, {}, {half + 1, 1, 0.5f}, "Wall");
  world.addStaticBox({0, 1, -half - 0.5f}, {}, {half + 1, 1, 0.5f}, "Wall");
}

inline int stepsFor(const PhysicsWorld& world, float seconds) {
  return static_cast<int>(seconds / world.fixedStep() + 0.5f);
}

}  // namespace qb::test
