#pragma once

#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/prefab.hpp"

namespace qb {

// Puts the selected car on the road while the scene is being created, before any component starts:
// a copy of the scene's template for "SelectedCar" at the spawn point, tagged "Player", with its
// stored tuning loaded, the driving aids of the driving scenes set and the player's driver at the
// wheel; it is registered as the scene's player car.
class CarSpawner : public Component {
 public:
  ObjectRef spawnTransform;     // the spawn point; only its position is used
  std::vector<PrefabRef> cars;  // in catalogue order: entry i is the car owned under "Car" + i
  PrefabPatch carChanges;       // what this scene adds to every car (an arena's drift scorer)
  ObjectRef car;                // the spawned player car

  void onCreate() override;

 private:
  int carNumber = 0;
};

}  // namespace qb
