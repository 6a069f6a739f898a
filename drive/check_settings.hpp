#pragma once

#include "platform/engine/component.hpp"
#include "state/display_setup.hpp"

namespace qb {

class ComponentRegistry;

// The settings applier of a scene: at its start the display set-up.
class CheckSettings : public Component {
 public:
  // Display constants, scene data with these defaults.
  int targetFrameRate = 30;
  int vSyncCount = 0;
  int antiAliasing = 0;
  int shadowCascades = 2;
  float shadowDistance = 80;

  void onStart() override;
};

void registerDriveComponents(ComponentRegistry& registry);

}  // namespace qb
