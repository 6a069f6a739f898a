#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// An arrow sign of the city. When the player's car comes within `minDistance` it is hidden for
// the rest of the drive in a checkpoint run; in any other drive it starts turning towards
// `cameraObject` every 0.1 s and keeps doing so.
class LookAtTarget : public Component {
 public:
  float minDistance = 35;  // world units; set to 35 again when the drive starts
  ObjectRef cameraObject;  // the object to face
  ObjectRef player;        // the player's car, found when the drive starts

  void onStart() override;
  void onUpdate() override;

  void LookAtPlayer();

  static constexpr float kApproach = 35;      // world units
  static constexpr float kTurnPeriod = 0.1f;  // s, first delay and period of the turning
};

}  // namespace qb
