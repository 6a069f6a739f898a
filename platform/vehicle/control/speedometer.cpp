/*
 * Rewrites the label's text on every update from the player car's displayed speed and gear.
 */
#include "platform/vehicle/control/speedometer.hpp"

#include <cmath>
#include <string>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

void Speedometer::onUpdate() {
  auto* label = object().getComponent<Label>();
  CarController* car = playerCarController(runtime());
  // Without a label or a player car nothing is written, so an existing text stays as it was.
  if (!label || !car) return;
  const int gear = car->gear();
  const char* unit = vehicleSettings(runtime()).speedUnit == SpeedUnit::Mph ? " mph  " : " km/h  ";
  // Rounded, not cut: 86.6 in gear 3 reads "87 km/h  3". The unit only picks the suffix; no
  // conversion happens here.
  label->text = std::to_string(static_cast<int>(std::lround(car->displaySpeed()))) + unit +
                (gear < 0    ? std::string("R")
                 : gear == 0 ? std::string("N")
                             : std::to_string(gear));
}

void registerSpeedometer(ComponentRegistry& r) { r.add<Speedometer>("Speedometer"); }

}  // namespace qb
