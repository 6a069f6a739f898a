#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"

namespace qb {

class ComponentRegistry;

// The on-screen driving controls. Each is a widget (drawn at its LayoutRect by the window) with
// a headless state: the window's mouse or touch and the input script press and release them,
// and they feed the same input axes as the keyboard and a gamepad.

// A pedal or the handbrake: `axis` is "throttle", "brake" or "handbrake".
class PedalControl : public Component {
 public:
  std::string axis = "throttle";
  bool isPressed = false;  // true while held down

  void press();
  void release();
  void onUpdate() override;
  void onDisable() override;
};

// The left or right steering button: `direction` -1 or +1; the steering ramps while held.
class SteerButton : public Component {
 public:
  int direction = 1;
  bool isPressed = false;

  void press();
  void release();
  void onUpdate() override;
  void onDisable() override;
};

// The on-screen steering wheel: `angle` from -1 (full left) to +1, springs back when let go.
class SteeringWheelControl : public Component {
 public:
  float angle = 0;
  bool isHeld = false;
  float returnRate = 4;  // per second back to the centre when let go

  void hold(float newAngle);
  void letGo() { isHeld = false; }
  void onUpdate() override;
};

// The gear lever of the semi-automatic gearbox: forward or reverse for the player car.
class GearLever : public Component {
 public:
  int direction = 1;

  void forward() { setDirection(1); }
  void reverse() { setDirection(-1); }
  void toggle() { setDirection(-direction); }

 private:
  void setDirection(int d);
};

// Shows the steering controls of the current steering mode: the wheel, the left and right
// buttons, or neither when steering by tilt. On the parent of the controls.
class DrivingControlsLayout : public Component {
 public:
  ObjectRef steeringWheel;
  ObjectRef leftButton;
  ObjectRef rightButton;

  void onUpdate() override;
};

void registerDrivingControls(ComponentRegistry& registry);

}  // namespace qb
