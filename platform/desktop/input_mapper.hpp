#pragma once

// Keyboard and gamepad into the runtime's InputState. Keys map onto the game's keys (arrows and
// WASD drive, space is the handbrake, Escape the device's back key, J, R reset, F12 screenshot);
// a game controller feeds the driving axes, and its Back/B button is the back key. Tilt steering
// comes from the left stick, or else the mouse's horizontal position across the window.

#include <SDL.h>

#include <array>
#include <optional>

#include "platform/engine/input.hpp"

namespace qb {

class Log;

// The game key for an SDL key, if it is one the game uses.
std::optional<Key> gameKey(SDL_Keycode key);

// Stick values past the dead zone, rescaled to 0..1 beyond it.
float applyDeadZone(float value, float deadZone);

class InputMapper {
 public:
  explicit InputMapper(Log& log) : log_(log) {}
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Keys, controller connections and buttons.
  void handle(const SDL_Event& event, InputState& input);
  // Once a frame before the game steps: the controller's axes and the tilt.
  void writeAxes(InputState& input, float mouseX01);

 private:
  void open(int deviceIndex);

  Log& log_;
  static constexpr std::size_t kPadAxes = 4;  // steer, throttle, brake, handbrake
  SDL_GameController* pad_ = nullptr;
  std::array<float, kPadAxes> lastPad_{};
};

}  // namespace qb
