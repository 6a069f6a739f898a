#include "city/car_buttons.hpp"

#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

void RepairScript::onStart() {
  script = ComponentRef<CarController>(playerCarController(runtime()));
}

void RepairScript::RepairCar() {
  // The vehicle layer repairs the damage at its next step and clears the request.
  if (CarController* c = script.get()) c->repairRequest = true;
}

void ManualResetCar::onStart() {
  script = ComponentRef<CarController>(playerCarController(runtime()));
}

void ManualResetCar::resetCarButton() {
  if (CarController* c = script.get()) c->resetUpright();
}

}  // namespace qb
