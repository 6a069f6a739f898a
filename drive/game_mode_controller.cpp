/*
 * Sets up mode-dependent objects in two phases: the checkpoint course at creation from the store,
 * the traffic spawner at start from the scene name. The second waits for start because the player
 * car is itself spawned during creation.
 */
#include "drive/game_mode_controller.hpp"

#include <string_view>

#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

namespace {
// Hidden objects count too: the spawner may be switched off in the template.
GameObject* descendantNamed(GameObject& root, std::string_view name) {
  // Depth first: a child's subtree is searched before its next sibling, and a destroyed child is
  // skipped with everything below it.
  for (GameObject* child : root.children()) {
    if (child->destroyed()) continue;
    if (child->name() == name) return child;
    if (GameObject* found = descendantNamed(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void GameModeController::onCreate() {
  if (GameObject* course = checkpointObjects.get())
    course->setActive(store().getInt("CheckPointMode") == 1);
}

void GameModeController::onStart() {
  GameObject* car = playerCars(runtime()).object();
  playerCar = car ? car->handle() : ObjectRef();
  if (!car) return;
  const std::string& scene = runtime().sceneName();
  GameObject* spawner = descendantNamed(*car, kTrafficSpawner);
  if (!spawner) return;
  // In other scenes the spawner keeps the state it came with.
  if (scene == "City With Traffic") {
    spawner->setActive(true);
  } else if (scene == "City") {
    spawner->setActive(false);
  }
}

}  // namespace qb
