/*
 * Keeps one weak reference to the player's car per runtime and resolves it afresh on every
 * request, so callers must expect null.
 */
#include "platform/vehicle/control/player_cars.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"

namespace qb {

void PlayerCars::set(CarController& car) { car_ = ComponentRef<CarController>(&car); }
void PlayerCars::clear() { car_ = {}; }
CarController* PlayerCars::controller() const { return car_.get(); }
GameObject* PlayerCars::object() const {
  // Resolved once, so the null test and the use work on the same pointer.
  CarController* c = car_.get();
  return c ? &c->object() : nullptr;
}

PlayerCars& playerCars(Runtime& runtime) {
  if (auto* p = runtime.services().find<PlayerCars>()) return *p;
  return runtime.services().provide(std::make_unique<PlayerCars>());
}

CarController* playerCarController(Runtime& runtime) { return playerCars(runtime).controller(); }

}  // namespace qb
