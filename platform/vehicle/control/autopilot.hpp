#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/vehicle/control/driver.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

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

// An autopilot at the wheel: its rule gives the input at every physics step. It keeps the driver it
// took the car from, which gets the car back when the autopilot is switched off and meanwhile
// still acts at frame rate (the player's reset key works while the autopilot drives).
class AutopilotDriver final : public Driver {
 public:
  AutopilotDriver(AutopilotMode mode, CarPhysics::Controller rule, std::unique_ptr<Driver> handBack)
      : mode_(mode), rule_(std::move(rule)), handBack_(std::move(handBack)) {}

  void beforeSteps(CarController& car, float dt) override {
    if (handBack_) handBack_->beforeSteps(car, dt);
  }
  CarInput drive(const CarPhysics& car, float dt) override { return rule_(car, dt); }

  AutopilotMode mode() const { return mode_; }
  // The driver the car goes back to (may be none).
  std::unique_ptr<Driver> handBack() { return std::move(handBack_); }

 private:
  AutopilotMode mode_;
  CarPhysics::Controller rule_;
  std::unique_ptr<Driver> handBack_;
};

// Engages an autopilot on a car: drift uses the scene's AutopilotArea (or the ground around the
// car), waypoints the scene's AutopilotPath. Off hands the car back to the driver the autopilot
// took it from; a new autopilot replaces one already engaged.
void engageAutopilot(CarController& car, AutopilotMode mode);

void registerAutopilotComponents(ComponentRegistry& registry);

}  // namespace qb
