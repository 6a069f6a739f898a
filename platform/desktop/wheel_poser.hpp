#pragma once

// Turns the drawn wheels of every car (its children "Wheel_FL", "Wheel_FR", "Wheel_RL",
// "Wheel_RR") with the physics: each rolls by its own spin, the front ones steer by the road
// wheel angle. Left wheels are the right ones turned half round about the vertical, so their
// outer face (the rim's spokes) faces out.

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/core/math.hpp"

namespace qb {

class Runtime;

// A wheel's local rotation: `steer` (rad, + to the right) about the vertical, then the roll
// (rad, + rolling forward) about its axle.
Quat wheelRotation(bool left, float steer, float roll);

class WheelPoser {
 public:
  // Once a drawn frame, `dt` seconds after the last (0 while paused).
  void update(Runtime& runtime, float dt);
  void clear() { roll_.clear(); }

 private:
  std::unordered_map<std::uint64_t, std::array<float, 4>> roll_;  // rad, by controller serial
};

}  // namespace qb
