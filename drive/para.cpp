#include "drive/para.hpp"

#include "drive/car_drifting.hpp"
#include "drive/money.hpp"
#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

void para::onStart() {
  pauseOn = false;
  GameObject* car = runtime().findWithTag("Player");
  playerCar = car ? car->handle() : ObjectRef();
  driftingScript = ComponentRef<CarDrifting>(car ? car->getComponent<CarDrifting>() : nullptr);
}

void para::onUpdate() {
  if (runtime().input().keyDown(Key::Escape)) pauseOn = !pauseOn;
  if (const CarDrifting* scorer = driftingScript.get()) isGameOver = scorer->isGameOver;
  if (pauseOn) {
    setShown(VDXCanvas, false);
    runtime().setTimeScale(0);
  } else {
    runtime().setTimeScale(1);
    setShown(VDXCanvas, true);
  }
}

// The scorer's own flag is read at the press: the run may have ended earlier in this frame.
bool para::runOver() const {
  const CarDrifting* scorer = driftingScript.get();
  return isGameOver || (scorer && scorer->isGameOver);
}

void para::Restart() {
  // Nothing is credited: before the end the run is given up, after it the scorer has paid.
  runtime().setTimeScale(1);
  leaving_ = true;
  pauseOn = false;
  isGameOver = false;
  runtime().loadScene(runtime().sceneName());
}

void para::ReturnMenu() {
  runtime().setTimeScale(1);
  const CarDrifting* scorer = driftingScript.get();
  if (scorer && !leaving_ && !runOver()) addMoney(runtime().store(), scorer->earnedMoney);
  leaving_ = true;
  pauseOn = false;
  isGameOver = false;
  runtime().loadScene(std::string(kGarageScene));
}

}  // namespace qb
