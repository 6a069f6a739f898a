/*
 * Follows the drift scorer on the player car and swaps the driving controls for the results once
 * its end flag is set. onStart finds the car and the scorer, onUpdate polls them, and SetHighScore
 * keeps the stored record. Outside the arenas onStart returns before taking the references, which
 * leaves onUpdate without a scorer.
 */
#include "drive/game_over_menu.hpp"

#include <string>

#include "drive/car_drifting.hpp"
#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

void GameOverMenu::onStart() {
  setShown(vdxs, true);
  if (!isDriftArena(runtime().sceneName())) return;
  isGameOver = false;
  setShown(resetButton, false);
  setShown(VDXCanvas, true);
  setShown(gameOverCanvas, false);
  GameObject* car = playerCars(runtime()).object();
  playerCar = car ? car->handle() : ObjectRef();
  driftingScript = ComponentRef<CarDrifting>(car ? car->getComponent<CarDrifting>() : nullptr);
}

void GameOverMenu::onUpdate() {
  CarDrifting* scorer = driftingScript.get();
  if (!scorer) return;  // outside the arenas there is no run to report
  isGameOver = scorer->isGameOver;
  if (!isGameOver) {
    setShown(VDXCanvas, true);
    setShown(gameOverCanvas, false);
    return;
  }
  setShown(vdxs, false);
  // Read before SetHighScore, which replaces this value only when the run beats it, so the label
  // below shows either the standing record or the new one.
  highScore = store().getInt("HighScore");
  setShown(VDXCanvas, false);
  const CarController* controller = playerCar ? playerCar->getComponent<CarController>() : nullptr;
  // Once shown the results stay, whatever the car does afterwards.
  if (controller && controller->speedKmh() <= restSpeedKmh) setShown(gameOverCanvas, true);
  if (Label* l = totalScoreText.get()) l->text = std::to_string(ceilToInt(scorer->totalDriftPoint));
  if (Label* l = earnedMoneyText.get()) l->text = std::to_string(scorer->earnedMoney);
  SetHighScore();
  if (Label* l = highScoreText.get()) l->text = std::to_string(highScore);
}

void GameOverMenu::SetHighScore() {
  const CarDrifting* scorer = driftingScript.get();
  if (!scorer) return;
  // Storing the rounded-up score stops repeated writes for the same run: 1200.4 beats 1200 and
  // stores 1201, which 1200.4 no longer beats on the next frame.
  if (scorer->totalDriftPoint > static_cast<float>(store().getInt("HighScore"))) {
    highScore = ceilToInt(scorer->totalDriftPoint);
    store().setInt("HighScore", highScore);
  }
}

}  // namespace qb
