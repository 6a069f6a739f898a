#pragma once

#include "platform/engine/component.hpp"

namespace qb {

class CarController;
class GameObject;
class Runtime;

// The player's car of the current scene. Whoever puts it on the road (the spawner) registers it;
// game logic asks here instead of searching for it. The reference is weak: it reads as none once
// the car is destroyed (a scene change).
class PlayerCars {
 public:
  void set(CarController& car);
  void clear();
  CarController* controller() const;
  GameObject* object() const;  // the car's object, or none

 private:
  ComponentRef<CarController> car_;
};

// The runtime's player-car service, created empty on first use.
PlayerCars& playerCars(Runtime& runtime);

// The player's car controller of the current scene, or none.
CarController* playerCarController(Runtime& runtime);

}  // namespace qb
