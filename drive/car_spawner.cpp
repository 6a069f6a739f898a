#include "drive/car_spawner.hpp"

#include <memory>
#include <string>

#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_desc.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/player_driver.hpp"

namespace qb {

void CarSpawner::onCreate() {
  carNumber = store().getInt("SelectedCar");
  if (carNumber < 0 || static_cast<std::size_t>(carNumber) >= cars.size()) {
    log().write("SelectedCar " + std::to_string(carNumber) + " is not in the car list of " +
                runtime().sceneName() + "; spawning car 0");
    carNumber = 0;
  }
  if (cars.empty()) return;
  const PrefabRef& chosen = cars[static_cast<std::size_t>(carNumber)];
  if (!chosen) return;

  const Vec3 at = spawnTransform ? spawnTransform->position() : object().position();
  GameObject* copy =
      runtime().instantiate(carChanges.applyTo(*chosen.desc), at, object().rotation());
  if (!copy) return;
  // The template's own name: the stored tuning is keyed by it.
  copy->setName(chosen.desc->root->name);
  // The scene contract names the player car by this tag.
  copy->setTag("Player");
  car = copy->handle();

  if (auto* controller = copy->getComponent<CarController>()) {
    controller->loadTuning();
    // The driving scenes' aids, whatever the stored tuning held.
    controller->abs = false;
    controller->tractionControl = false;
    controller->stabilityControl = false;
    controller->steeringAssist = false;
    controller->tractionAssist = true;
    controller->setDriver(std::make_unique<PlayerDriver>());
    playerCars(runtime()).set(*controller);
  }
}

}  // namespace qb
