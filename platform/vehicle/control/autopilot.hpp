#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

class CarController;
class ComponentRegistry;

// Where the drift autopilot may circle in a scene: free ground of `halfSize` (x, z) around the
// object. Scene data of the arenas.
class AutopilotArea : public Component {
 public:
  Vec2 halfSize{30, 30};
  float radius = 14;   // circle the autopilot aims for, shrunk to fit
  float holdTime = 5;  // s each slide is held before a short grip phase links the next
};

// A path for the waypoint autopilot: the object's children, in order, driven as a loop.
class AutopilotPath : public Component {
 public:
  float speed = 12;  // m/s
};

// Engages an autopilot on a car: drift uses the scene's AutopilotArea (or the ground around the
// car), waypoints the scene's AutopilotPath. Off hands the car back to the player.
void engageAutopilot(CarController& car, AutopilotMode mode);

void registerAutopilotComponents(ComponentRegistry& registry);

}  // namespace qb
