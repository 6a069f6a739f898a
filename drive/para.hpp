#pragma once

#include "platform/engine/component.hpp"

namespace qb {

class CarDrifting;

// The exit controller of the drift arenas: pause and resume, restart, and the way back to the
// garage. A run's money reaches "Money" once: from the scorer when the countdown ends, or from here
// when the player leaves for the garage before that.
class para : public Component {
 public:
  ObjectRef VDXCanvas;  // the on-screen driving controls
  bool pauseOn = false;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  void PauseButton() { pauseOn = true; }
  void Resume() { pauseOn = false; }
  void Restart();
  void ReturnMenu();
  void Sound() {}
  // Opened an empty address, which shows nothing; there is nothing to open.
  void Advertisement() {}
  void RateUs() {}
  void Facebook() {}

 private:
  bool runOver() const;

  ObjectRef playerCar;
  ComponentRef<CarDrifting> driftingScript;
  bool isGameOver = false;  // the scorer's end flag, copied every frame
  bool leaving_ = false;    // a scene load is on its way; a second press credits nothing
};

}  // namespace qb
