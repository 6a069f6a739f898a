#include "drive/para.hpp"

#include "drive/car_drifting.hpp"
#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "state/profile_store.hpp"

namespace qb {

void para::onStart() {
  pauseOn = false;
  GameObject* car = playerCars(runtime()).object();
  playerCar = car ? car->handle() : ObjectRef();
  driftingScript = ComponentRef<CarDrifting>(car ? car->getComponent<CarDrifting>() : nullptr);
}

void para::onUpdate() {
  if (runtime().input().keyDown(Key::Escape)) pauseOn = !pauseOn;
  if (const CarDrifting* scorer = driftingScript.get()) isGameOver = scorer->isGameOver;
  pauseService(runtime()).set(PauseReason::Menu, pauseOn);
  setShown(VDXCanvas, !pauseOn);
}

void para::onDisable() {
  if (pauseOn) pauseService(runtime()).set(PauseReason::Menu, false);
}

// The scorer's own flag is read at the press: the run may have ended earlier in this frame.
bool para::runOver() const {
  const CarDrifting* scorer = driftingScript.get();
  return isGameOver || (scorer && scorer->isGameOver);
}

void para::Restart() {
  // Nothing is credited: before the end the run is given up, after it the scorer has paid.
  pauseService(runtime()).set(PauseReason::Menu, false);
  leaving_ = true;
  pauseOn = false;
  isGameOver = false;
  runtime().loadScene(runtime().sceneName());
}

void para::ReturnMenu() {
  pauseService(runtime()).set(PauseReason::Menu, false);
  const CarDrifting* scorer = driftingScript.get();
  if (scorer && !leaving_ && !runOver())
    ProfileStore(runtime().store()).addMoney(scorer->earnedMoney);
  leaving_ = true;
  pauseOn = false;
  isGameOver = false;
  runtime().loadScene(std::string(kGarageScene));
}

}  // namespace qb
