#include "city/look_at_target.hpp"

#include "city/look_rotation.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

void LookAtTarget::onStart() {
  minDistance = kApproach;
  GameObject* car = playerCars(runtime()).object();
  player = car ? car->handle() : ObjectRef();
}

void LookAtTarget::onUpdate() {
  const GameObject* car = player.get();
  if (!car) return;
  const float d = distance(object().position(), car->position());
  // Exactly minDistance counts as near; a distance that is not a number never does.
  if (!(d <= minDistance)) return;
  if (store().getInt("CheckPointMode") == 1) {
    object().setActive(false);
    return;
  }
  if (!isInvoking("LookAtPlayer")) invokeRepeating("LookAtPlayer", kTurnPeriod, kTurnPeriod);
}

void LookAtTarget::LookAtPlayer() {
  const GameObject* camera = cameraObject.get();
  if (!camera) return;
  const Vec3 towards = camera->position() - object().position();
  // Standing on the camera: no direction to face.
  if (towards.length() == 0) return;
  object().setRotation(lookRotation(towards));
}

}  // namespace qb
