/*
 * Fills a new runtime with what the game needs before a scene is loaded: first the component
 * types, then the services and launch options. GameSession calls both functions in its
 * constructor, ahead of start(), because scene files name these types.
 */
#include "app/game_components.hpp"

#include "city/city_components.hpp"
#include "city/recorded_name.hpp"
#include "drive/drive_components.hpp"
#include "garage/savebox_controller.hpp"
#include "i18n/i18n_components.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_library.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/telemetry_recorder.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "reward/reward_components.hpp"
#include "state/language_system_for_loading.hpp"
#include "video/video_components.hpp"

namespace qb {

void registerGameComponents(ComponentRegistry& registry) {
  registerRenderComponents(registry);
  registerWidgets(registry);
  registerAudioComponents(registry);
  registerVehicleComponents(registry);
  registerTrafficComponents(registry);
  registerStateComponents(registry);
  registerI18nComponents(registry);
  registerGarageComponents(registry);
  registerDriveComponents(registry);
  registerCityComponents(registry);
  registerRewardComponents(registry);
  registerVideoComponents(registry);
}

void provideGameServices(Runtime& runtime, GameOptions options) {
  // The result is not used; the call is made for its effect on the runtime.
  audioMixer(runtime);
  runtime.scenes().addNameRule(recordedNameRule);
  // A name that gives no mode leaves startAutopilot at the value it already had.
  if (auto mode = autopilotModeFromName(options.autopilot))
    vehicleSettings(runtime).startAutopilot = *mode;
  // The empty test comes first, so no recording is tried without a file name. A failed start is
  // only logged, and the run goes on without telemetry.
  if (!options.telemetryFile.empty() && !startTelemetry(runtime, options.telemetryFile))
    runtime.log().write("cannot write telemetry to " + options.telemetryFile);
}

}  // namespace qb
