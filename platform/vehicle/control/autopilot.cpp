/*
 * Puts an autopilot at a car's wheel by building a rule that turns the car's state into input at
 * each physics step, then wrapping it around the current driver. Drift modes steer by the scene's
 * area and its physics world, either directly or through simulated key presses; the waypoint mode
 * follows a list of points. Scene data is read once, when the autopilot is engaged.
 */
#include "platform/vehicle/control/autopilot.hpp"

#include <cmath>
#include <memory>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/physics_scene.hpp"
#include "platform/vehicle/control/steering_ramp.hpp"
#include "platform/vehicle/control/waypoint_driver.hpp"
#include "platform/vehicle/physics/drift_autopilot.hpp"
#include "platform/vehicle/physics/keyboard_driver.hpp"

namespace qb {

namespace {

// The drift autopilot's wishes pressed on keys by a person, through the game's steering ramp.
CarPhysics::Controller keyboardDriver(const DriftAutopilotParams& p, KeyboardDriverParams keys) {
  // The person and the wheel use the same ramp, so the steering the person reckons with is the
  // steering its keys produce.
  const SteeringRamp ramp;
  KeyboardDriver person(keys, [ramp](float position, int key, float kmh, float dt) {
    return ramp.step(position, static_cast<float>(key), kmh, dt);
  });
  return [pilot = DriftAutopilot(p), person = std::move(person), ramp, steer = 0.0f](
             const CarPhysics& car, float dt) mutable {
    const CarInput wish = pilot.update(car, dt);
    const float kmh = car.speedKmh();
    // The person sees the steering from the step before; the ramp then moves it on by the keys
    // just chosen. Pedals are all or nothing.
    const KeyPresses k = person.update(wish, steer, kmh, dt);
    steer = ramp.step(steer, static_cast<float>(k.steer), kmh, dt);
    CarInput in;
    in.steer = steer;
    in.throttle = k.throttle ? 1.0f : 0.0f;
    in.brake = k.brake ? 1.0f : 0.0f;
    in.handbrake = k.handbrake ? 1.0f : 0.0f;
    return in;
  };
}

}  // namespace

void engageAutopilot(CarController& car, AutopilotMode mode) {
  // Comes first so that takeDriver below yields the original driver, not an autopilot wrapped in
  // another.
  car.stopAutopilot();
  if (mode == AutopilotMode::Off) return;
  Runtime& rt = car.runtime();
  CarPhysics::Controller rule;
  const bool keys = mode == AutopilotMode::KeysCasual || mode == AutopilotMode::KeysSkilled;
  if (mode == AutopilotMode::Drift || keys) {
    DriftAutopilotParams p;
    // It looks ahead for walls and obstacles in the scene's physics world.
    p.blocked = [scene = &physicsScene(rt)](Vec3 from, Vec3 to) {
      return scene->world().raycast(from, to).has_value();
    };
    if (auto* area = rt.findComponent<AutopilotArea>()) {
      p.center = area->object().position();
      p.arenaHalfSize = area->halfSize;
      p.radius = area->radius;
      p.holdTime = area->holdTime;
    } else {
      // Without an area, the centre is fixed 20 m ahead of where the car is now.
      p.center = car.object().position() + car.object().forward() * 20.0f;
      p.holdTime = 5;
    }
    if (!keys) {
      rule = DriftAutopilot::controller(p);
    } else {
      rule = keyboardDriver(p, mode == AutopilotMode::KeysCasual ? KeyboardDriverParams::casual()
                                                                 : KeyboardDriverParams::skilled());
    }
  } else if (mode == AutopilotMode::Waypoints) {
    std::vector<Vec3> points;
    float speed = 12;
    if (auto* path = rt.findComponent<AutopilotPath>()) {
      // Positions are copied, so children moved later do not change the route.
      for (GameObject* child : path->object().children()) points.push_back(child->position());
      speed = path->speed;
    }
    rule = WaypointDriver::controller(std::move(points), speed);
  }
  // AutopilotDriver calls the rule without testing it, so a new mode needs a branch above that
  // fills it.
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
