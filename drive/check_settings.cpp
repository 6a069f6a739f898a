/*
 * Carries stored player choices and scene constants to the vehicle layer and the display. Enabling
 * fills the shared vehicle settings from the store and may schedule Gear, which acts later on the
 * player car; start hands over the display constants in one structure.
 */
#include "drive/check_settings.hpp"

#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

void CheckSettings::onEnable() {
  VehicleSettings& settings = vehicleSettings(runtime());
  const std::string& scene = runtime().sceneName();
  const bool garage = scene == kGarageScene;
  settings.inputSource = garage ? InputSource::Keyboard : InputSource::Mobile;
  if (!garage) {
    // Any non-zero value counts as a lever, so 1 and 2 both show it and schedule the call.
    const bool lever = store().getInt("Gear") != 0;
    setShown(gear, lever);
    if (lever) invoke("Gear", gearDelay);
  }
  if (isDriftArena(scene)) {
    settings.automaticGearbox = true;
    // Only the exact text MPH selects miles; any other text gives km/h.
    settings.speedUnit = store().getString("Units") == "MPH" ? SpeedUnit::Mph : SpeedUnit::Kmh;
  }
  controlType = store().getString("ControlType");
  applyControlType(settings, controlType);  // any other text changes nothing
}

void CheckSettings::Gear() {
  // The car is looked up when the delayed call runs; without a controller nothing happens.
  if (auto* controller = playerCarController(runtime())) {
    controller->semiAutomatic = true;
    controller->direction = 1;
  }
}

void CheckSettings::onStart() {
  DisplaySettings d;
  d.targetFrameRate = targetFrameRate;
  d.vSyncCount = vSyncCount;
  d.antiAliasing = antiAliasing;
  d.shadowCascades = shadowCascades;
  d.shadowDistance = shadowDistance;
  applyDisplaySetup(d, store(), runtime().display(), log());
}

}  // namespace qb
