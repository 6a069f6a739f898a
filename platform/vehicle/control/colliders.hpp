#pragma once

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"

namespace qb {

class ComponentRegistry;

// A static box of the scene (walls, ramps, obstacles), or with `isTrigger` a volume a car can
// enter: the car's components are told of the trigger object, the trigger object's of the car.
// Centred on the object, turned with it.
class BoxCollider : public Component {
 public:
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  bool isTrigger = false;

  void onEnable() override;
  void onDisable() override;

 private:
  int trigger_ = -1;
  bool placed_ = false;
};

// The static ground plane through the object, facing the object's up axis.
class PlaneCollider : public Component {
 public:
  void onEnable() override;

 private:
  bool placed_ = false;
};

}  // namespace qb
