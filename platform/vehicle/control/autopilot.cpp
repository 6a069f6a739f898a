#include "platform/vehicle/control/autopilot.hpp"

#include <cmath>
#include <memory>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/waypoint_driver.hpp"
#include "platform/vehicle/physics/drift_autopilot.hpp"

namespace qb {

void engageAutopilot(CarController& car, AutopilotMode mode) {
  car.stopAutopilot();
  if (mode == AutopilotMode::Off) return;
  Runtime& rt = car.runtime();
  CarPhysics::Controller rule;
  if (mode == AutopilotMode::Drift) {
    DriftAutopilotParams p;
    if (auto* area = rt.findComponent<AutopilotArea>()) {
      p.center = area->object().position();
      p.arenaHalfSize = area->halfSize;
      p.radius = area->radius;
      p.holdTime = area->holdTime;
    } else {
      p.center = car.object().position() + car.object().forward() * 20.0f;
      p.holdTime = 5;
    }
    rule = DriftAutopilot::controller(p);
  } else if (mode == AutopilotMode::Waypoints) {
    std::vector<Vec3> points;
    float speed = 12;
    if (auto* path = rt.findComponent<AutopilotPath>()) {
      for (GameObject* child : path->object().children()) points.push_back(child->position());
      speed = path->speed;
    }
    rule = WaypointDriver::controller(std::move(points), speed);
  }
  car.setDriver(std::make_unique<AutopilotDriver>(mode, std::move(rule), car.takeDriver()));
}

void registerAutopilotComponents(ComponentRegistry& r) {
  r.add<AutopilotArea>("AutopilotArea")
      .field("halfSize", &AutopilotArea::halfSize)
      .field("radius", &AutopilotArea::radius)
      .field("holdTime", &AutopilotArea::holdTime);
  r.add<AutopilotPath>("AutopilotPath").field("speed", &AutopilotPath::speed);
}

}  // namespace qb
