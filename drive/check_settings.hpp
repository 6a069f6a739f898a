#pragma once

#include <string>

#include "drive/drive_components.hpp"
#include "platform/engine/component.hpp"
#include "state/display_setup.hpp"

namespace qb {

// The settings applier of a scene: when enabled, the stored driving settings ("Gear", "Units",
// "ControlType") reach the vehicle layer; at its start the display set-up.
class CheckSettings : public Component {
 public:
  // Display constants, scene data with these defaults.
  int targetFrameRate = 30;
  int vSyncCount = 0;
  int antiAliasing = 0;
  int shadowCascades = 2;
  float shadowDistance = 80;

  ObjectRef gear;          // the gear lever of the on-screen driving controls
  float gearDelay = 0.1f;  // s after enabling before the car takes the gear lever's direction

  void onEnable() override;
  void onStart() override;
  // The player car drives semi-automatic, forward.
  void Gear();

 private:
  std::string controlType;  // as read by the last enable step
};

}  // namespace qb
