#pragma once

// Whether the on-screen driving controls (pedals, steering buttons and wheel, gear lever) show:
// they are for the mouse and touch, so they hide while the keyboard or a gamepad drives and
// return on the first use of the mouse or a touch.

#include <SDL.h>

#include <optional>

namespace qb {

enum class InputDevice { Keyboard, Gamepad, Pointer };

// The device an event shows the player using, if it shows one: a driving key pressed, a gamepad
// button pressed or a stick pushed well past its dead zone, a mouse button or a touch down, or
// the mouse moved more than a few pixels.
std::optional<InputDevice> inputDeviceOf(const SDL_Event& event);

class DrivingControlsPresence {
 public:
  void used(InputDevice device) { shown_ = device == InputDevice::Pointer; }
  void handle(const SDL_Event& event) {
    if (auto device = inputDeviceOf(event)) used(*device);
  }
  bool shown() const { return shown_; }

 private:
  bool shown_ = true;  // until the keyboard or a gamepad drives
};

}  // namespace qb
