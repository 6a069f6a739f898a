#include "app/game_components.hpp"

#include "drive/drive_components.hpp"
#include "garage/savebox_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "state/language_system_for_loading.hpp"

namespace qb {

void registerGameComponents(ComponentRegistry& registry) {
  registerRenderComponents(registry);
  registerWidgets(registry);
  registerAudioComponents(registry);
  registerVehicleComponents(registry);
  registerTrafficComponents(registry);
  registerStateComponents(registry);
  registerGarageComponents(registry);
  registerDriveComponents(registry);
}

void provideGameServices(Runtime& runtime, GameOptions options) {
  audioMixer(runtime);
  if (options.driftAutopilot) vehicleSettings(runtime).startAutopilot = AutopilotMode::Drift;
}

}  // namespace qb
