#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qb {

enum class Key : std::uint8_t {
  Escape,
  Enter,
  Space,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  J,
  R,
  F12,
  Count
};

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

// Analogue driving inputs fed by the keyboard, a gamepad, the on-screen controls or a script.
enum class Axis : std::uint8_t { Throttle, Brake, Steer, Handbrake, Tilt, Count };

// The input of the current frame. Both targets write into it before the frame; the game reads.
// Edges ("went down this frame") last exactly one frame.
class InputState {
 public:
  void press(Key k);
  void release(Key k);
  // Press now, release after the coming frame (a tap).
  void setPendingRelease(Key k) { releaseAfter_[index(k)] = true; }
  bool keyDown(Key k) const { return down_[index(k)]; }
  bool keyHeld(Key k) const { return held_[index(k)]; }
  bool keyUp(Key k) const { return up_[index(k)]; }

  void setAxis(Axis a, float v) { axes_[static_cast<std::size_t>(a)] = v; }
  float axis(Axis a) const { return axes_[static_cast<std::size_t>(a)]; }

  // Called by the runtime after each frame: clears the edges.
  void endFrame();

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{}, releaseAfter_{};
  std::array<float, static_cast<std::size_t>(Axis::Count)> axes_{};
};

}  // namespace qb
