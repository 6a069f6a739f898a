#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.hpp"

namespace qb {

class BuildCarSystem;
class CarController;
class MenuScript;
class SaveboxController;

// The garage's car carousel: one car shown at a time, stepped with the two arrows (which step
// spoilers instead in the customisation view). Index N of `cars` is catalogue car N.
class CarSelectSystem : public Component {
 public:
  std::vector<ObjectRef> cars;
  int currentCar = 0;
  ComponentRef<MenuScript> menuScript;                // on the same object, found at the start
  ComponentRef<BuildCarSystem> buildCarSystem;        // the current car's, refreshed every frame
  ComponentRef<SaveboxController> saveboxController;  // the scene's; this object's if none

  void onStart() override;
  void onUpdate() override;

  // Hides every car, shows the stored selected one and loads the current car's stored tuning.
  void ShowSelectedCar();
  // One step: cars in the garage view, spoilers in the customisation view, else by `function`
  // ("Car" or "Spoiler").
  void LeftArrowButton(const std::string& function);
  void RightArrowButton(const std::string& function);
  // Shows the requirement rows that fit the current car: packages, or money and kilometres.
  void CheckRequirements();

  GameObject* current() const;
  CarController* currentController() const;

 private:
  void step(const std::string& function, int by);
};

}  // namespace qb
