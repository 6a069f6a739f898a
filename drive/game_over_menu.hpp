#pragma once

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class CarDrifting;

// The results screen of the drift arenas: driving controls during the run; after it the score, the
// money earned and the high score, shown once the car has come almost to rest.
class GameOverMenu : public Component {
 public:
  ObjectRef resetButton;     // hidden when the arena starts
  ObjectRef VDXCanvas;       // the on-screen driving controls
  ObjectRef gameOverCanvas;  // the results screen
  ComponentRef<Label> totalScoreText;
  ComponentRef<Label> highScoreText;
  ComponentRef<Label> earnedMoneyText;
  ObjectRef vdxs;           // shown during the run, hidden at its end
  bool isGameOver = false;  // the scorer's end flag, copied every frame
  float restSpeedKmh = 2;   // the results appear once the car is this slow or slower

  void onStart() override;
  void onUpdate() override;
  void SetHighScore();

 private:
  ObjectRef playerCar;
  ComponentRef<CarDrifting> driftingScript;
  int highScore = 0;
};

}  // namespace qb
