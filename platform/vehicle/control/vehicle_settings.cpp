/*
 * Holds the lookup of the run's shared settings and translates texts from outside into them,
 * reporting unknown texts to the caller.
 */
#include "platform/vehicle/control/vehicle_settings.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"

namespace qb {

VehicleSettings& vehicleSettings(Runtime& runtime) {
  if (auto* s = runtime.services().find<VehicleSettings>()) return *s;
  return runtime.services().provide(std::make_unique<VehicleSettings>());
}

// The match is exact, including case. "off" yields a real mode, so callers can tell it from an
// unknown text.
std::optional<AutopilotMode> autopilotModeFromName(std::string_view s) {
  if (s == "drift") return AutopilotMode::Drift;
  if (s == "waypoints") return AutopilotMode::Waypoints;
  if (s == "keys-casual") return AutopilotMode::KeysCasual;
  if (s == "keys-skilled") return AutopilotMode::KeysSkilled;
  if (s == "off") return AutopilotMode::Off;
  return std::nullopt;
}

// Each known name writes both flags, so no choice leaves tilt and wheel switched on together.
bool applyControlType(VehicleSettings& settings, std::string_view controlType) {
  if (controlType == "Steering Wheel") {
    settings.steerByTilt = false;
    settings.steeringWheel = true;
  } else if (controlType == "Buttons") {
    settings.steerByTilt = false;
    settings.steeringWheel = false;
  } else if (controlType == "Tilt") {
    settings.steerByTilt = true;
    settings.steeringWheel = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace qb
