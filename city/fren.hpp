#pragma once

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"

namespace qb {

class CarController;
class MeshRenderer;
class PedalControl;

// The player car's tail lights: red while the brake pedal of the touch controls is held or the
// reverse gear is engaged, grey otherwise.
class Fren : public Component {
 public:
  ComponentRef<PedalControl> target;     // the brake pedal; none leaves the gear to decide
  ComponentRef<CarController> car;       // the player's car, found when the drive starts
  ComponentRef<MeshRenderer> lightMesh;  // the "Taillights" renderer, found then too
  Color brakeColor{1, 0, 0, 1};          // 255, 0, 0, 255
  Color idleColor{150.0f / 255, 150.0f / 255, 150.0f / 255, 1};  // 150, 150, 150, 255

  void onStart() override;
  void onUpdate() override;

  static constexpr const char* kTaillights = "Taillights";
};

}  // namespace qb
