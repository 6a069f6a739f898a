#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qb {

class Runtime;

enum class HandlingBehaviour { Default, Drift };
enum class InputSource { Keyboard, Mobile };
enum class SpeedUnit { Kmh, Mph };
// KeysCasual and KeysSkilled: the drift autopilot's wishes as a person at a keyboard presses them.
enum class AutopilotMode { Off, Drift, Waypoints, KeysCasual, KeysSkilled };

// "off", "drift", "waypoints", "keys-casual", "keys-skilled"; nothing for any other text.
std::optional<AutopilotMode> autopilotModeFromName(std::string_view name);

// The vehicle layer's global settings: one instance per application run (a runtime service),
// so what a scene sets stays in force in later scenes until something sets it again.
struct VehicleSettings {
  HandlingBehaviour behaviour = HandlingBehaviour::Default;
  InputSource inputSource = InputSource::Keyboard;
  bool automaticGearbox = true;
  SpeedUnit speedUnit = SpeedUnit::Kmh;
  bool steerByTilt = false;
  bool steeringWheel = false;
  float tiltFullLockDegrees = 45;                     // roll of the device that gives full lock
  AutopilotMode startAutopilot = AutopilotMode::Off;  // engaged on every car as it starts
};

// The run's settings, created with the defaults on first use.
VehicleSettings& vehicleSettings(Runtime& runtime);

// Applies a stored steering mode ("Tilt", "Steering Wheel", "Buttons"); returns false and
// changes nothing for any other text.
bool applyControlType(VehicleSettings& settings, std::string_view controlType);

}  // namespace qb
