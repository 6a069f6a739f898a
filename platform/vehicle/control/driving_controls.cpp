/*
 * Feeds on-screen controls into the same input the keyboard uses. Pressing a pedal or steering
 * button only sets a flag; the update of each frame turns the flag into an axis value or a held
 * arrow key, and releasing undoes that at once. The steering wheel keeps an angle that it writes
 * to the steering axis, whereas the gear lever bypasses the input and sets the player car's
 * direction itself. The layout picks which steering controls are visible.
 */
#include "platform/vehicle/control/driving_controls.hpp"

#include <algorithm>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

namespace {

// An unknown name gives nullopt, and a pedal with such an axis then changes no input.
std::optional<Axis> pedalAxis(const std::string& name) {
  if (name == "throttle") return Axis::Throttle;
  if (name == "brake") return Axis::Brake;
  if (name == "handbrake") return Axis::Handbrake;
  return std::nullopt;
}

}  // namespace

void PedalControl::press() { isPressed = true; }
void PedalControl::release() {
  isPressed = false;
  // The update stops writing once the flag is clear, so the axis has to be zeroed here or it would
  // stay at 1.
  if (auto a = pedalAxis(axis)) runtime().input().setAxis(*a, 0);
}
void PedalControl::onUpdate() {
  if (!isPressed) return;
  if (auto a = pedalAxis(axis)) runtime().input().setAxis(*a, 1);
}
void PedalControl::onDisable() {
  // Only a held pedal lets go; disabling an idle one must not zero an axis that something else is
  // holding.
  if (isPressed) release();
}

void SteerButton::press() { isPressed = true; }
void SteerButton::release() {
  isPressed = false;
  runtime().input().release(direction < 0 ? Key::Left : Key::Right);
}
void SteerButton::onUpdate() {
  // Held like the arrow key, so it gets the same steering ramp.
  const Key key = direction < 0 ? Key::Left : Key::Right;
  // The key is pressed again only if it is not held, for instance after another source released
  // it.
  if (isPressed && !runtime().input().keyHeld(key)) runtime().input().press(key);
}
void SteerButton::onDisable() {
  if (isPressed) release();
}

void SteeringWheelControl::hold(float newAngle) {
  isHeld = true;
  angle = std::clamp(newAngle, -1.0f, 1.0f);
}
void SteeringWheelControl::onUpdate() {
  if (!isHeld) {
    // At a rate of 4 and a frame of 0.1 s the step is 0.4: an angle of 0.5 goes to 0.1, then to 0.
    // The max and min stop it at the centre instead of swinging past.
    const float step = returnRate * deltaTime();
    angle = angle > 0 ? std::max(0.0f, angle - step) : std::min(0.0f, angle + step);
  }
  if (isHeld || angle != 0) runtime().input().setAxis(Axis::Steer, angle);
}

void GearLever::setDirection(int d) {
  // Kept even without a player car, so toggle still alternates.
  direction = d;
  if (auto* car = playerCarController(runtime())) car->direction = d;
}

void DrivingControlsLayout::onUpdate() {
  const VehicleSettings& s = vehicleSettings(runtime());
  auto show = [](const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.get(); o && o->activeSelf() != on) o->setActive(on);
  };
  // Tilt wins: with both settings on, the wheel is hidden too.
  show(steeringWheel, !s.steerByTilt && s.steeringWheel);
  show(leftButton, !s.steerByTilt && !s.steeringWheel);
  show(rightButton, !s.steerByTilt && !s.steeringWheel);
}

void registerDrivingControls(ComponentRegistry& r) {
  r.add<DrivingControlsLayout>("DrivingControlsLayout")
      .field("steeringWheel", &DrivingControlsLayout::steeringWheel)
      .field("leftButton", &DrivingControlsLayout::leftButton)
      .field("rightButton", &DrivingControlsLayout::rightButton);
  r.add<PedalControl>("PedalControl")
      .field("axis", &PedalControl::axis)
      .op("press", &PedalControl::press)
      .op("release", &PedalControl::release);
  r.add<SteerButton>("SteerButton")
      .field("direction", &SteerButton::direction)
      .op("press", &SteerButton::press)
      .op("release", &SteerButton::release);
  r.add<SteeringWheelControl>("SteeringWheelControl")
      .field("returnRate", &SteeringWheelControl::returnRate)
      .op("letGo", &SteeringWheelControl::letGo);
  r.add<GearLever>("GearLever")
      .op("forward", &GearLever::forward)
      .op("reverse", &GearLever::reverse)
      .op("toggle", &GearLever::toggle);
}

}  // namespace qb
