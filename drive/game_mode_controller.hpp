#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// Switches a driving scene's mode objects to the mode chosen in the garage: the checkpoint course
// by "CheckPointMode", the player car's traffic spawner by the scene.
class GameModeController : public Component {
 public:
  ObjectRef checkpointObjects;  // the group holding the checkpoint course

  void onCreate() override;
  void onStart() override;

  // The traffic spawner is the player car's child of this name.
  static constexpr const char* kTrafficSpawner = "TrafficSpawner";

 private:
  ObjectRef playerCar;
};

}  // namespace qb
