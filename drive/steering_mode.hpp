#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qb {

// A stored steering mode ("ControlType") and the images of the three mode buttons that show it, as
// indices into the pause screen's six sprites: tilt, wheel and buttons, each not chosen (even) or
// chosen (odd).
struct SteeringMode {
  std::string_view controlType;
  std::array<int, 3> images;  // tilt button, wheel button, buttons button
};

inline constexpr SteeringMode kSteeringWheelMode{"Steering Wheel", {0, 3, 4}};
inline constexpr SteeringMode kButtonsMode{"Buttons", {0, 2, 5}};
inline constexpr SteeringMode kTiltMode{"Tilt", {1, 2, 4}};

// The mode a stored text names; nothing for any other text.
inline std::optional<SteeringMode> steeringModeNamed(std::string_view controlType) {
  for (const SteeringMode& m : {kSteeringWheelMode, kButtonsMode, kTiltMode})
    if (m.controlType == controlType) return m;
  return std::nullopt;
}

}  // namespace qb
