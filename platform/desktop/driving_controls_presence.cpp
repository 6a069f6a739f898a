/*
 * Sorts SDL events into keyboard, gamepad or pointer use, and yields nothing for events that do
 * not show which device is in use. Presses count at once, while stick and mouse motion must reach
 * a threshold, so slight drift does not switch devices.
 */
#include "platform/desktop/driving_controls_presence.hpp"

#include <cstdlib>

#include "platform/desktop/input_mapper.hpp"

namespace qb {

namespace {
constexpr int kStickPush = 12000;    // of 32767: well past any dead zone
constexpr int kMouseMovePixels = 4;  // smaller jitters of a resting mouse do not count
}  // namespace

std::optional<InputDevice> inputDeviceOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const auto key = gameKey(e.key.keysym.sym);
      if (!key) return std::nullopt;
      switch (*key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::Space:
          return InputDevice::Keyboard;
        default:
          return std::nullopt;
      }
    }
    case SDL_CONTROLLERBUTTONDOWN:
      return InputDevice::Gamepad;
    case SDL_CONTROLLERAXISMOTION:
      // Widening first keeps the full negative push, -32768, representable once its sign is
      // dropped.
      if (std::abs(static_cast<int>(e.caxis.value)) >= kStickPush) return InputDevice::Gamepad;
      return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
      return InputDevice::Pointer;
    case SDL_MOUSEMOTION:
      // Both axes add up within one event: 2 right and 2 down reaches 4, 3 sideways alone does
      // not.
      if (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) >= kMouseMovePixels)
        return InputDevice::Pointer;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace qb
