#pragma once

#include "platform/engine/component.hpp"

namespace qb {

class CarController;

// Backs the repair button of a drive: asks the vehicle layer to repair the player's car.
class RepairScript : public Component {
 public:
  ComponentRef<CarController> script;  // the player's car, found when the drive starts

  void onStart() override;
  void RepairCar();
};

// Backs the reset button of a drive: sets the player's car upright where it stands.
class ManualResetCar : public Component {
 public:
  ComponentRef<CarController> script;  // the player's car, found when the drive starts

  void onStart() override;
  void resetCarButton();
};

}  // namespace qb
