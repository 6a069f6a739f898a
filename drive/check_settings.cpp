#include "drive/check_settings.hpp"

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

void CheckSettings::onStart() {
  DisplaySettings d;
  d.targetFrameRate = targetFrameRate;
  d.vSyncCount = vSyncCount;
  d.antiAliasing = antiAliasing;
  d.shadowCascades = shadowCascades;
  d.shadowDistance = shadowDistance;
  applyDisplaySetup(d, store(), runtime().display(), log());
}

void registerDriveComponents(ComponentRegistry& r) {
  r.add<CheckSettings>("CheckSettings")
      .field("targetFrameRate", &CheckSettings::targetFrameRate)
      .field("vSyncCount", &CheckSettings::vSyncCount)
      .field("antiAliasing", &CheckSettings::antiAliasing)
      .field("shadowCascades", &CheckSettings::shadowCascades)
      .field("shadowDistance", &CheckSettings::shadowDistance);
}

}  // namespace qb
