#include "platform/vehicle/control/colliders.hpp"

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/physics_scene.hpp"

namespace qb {

void BoxCollider::onEnable() {
  PhysicsWorld& world = physicsScene(runtime()).world();
  const Vec3 scale = object().local().scale;
  const Vec3 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f};
  const Quat rotation = object().rotation();
  const Vec3 c{center.x * scale.x, center.y * scale.y, center.z * scale.z};
  const Vec3 position = object().position() + rotation.rotate(c);
  if (isTrigger) {
    if (trigger_ < 0) {
      trigger_ = world.addTrigger(position, rotation, half, object().tag());
    } else {
      world.setTriggerEnabled(trigger_, true);
    }
  } else if (!placed_) {
    // Static scenery stays for the scene's life once placed.
    world.addStaticBox(position, rotation, half, object().tag());
    placed_ = true;
  }
}

void BoxCollider::onDisable() {
  if (trigger_ >= 0) physicsScene(runtime()).world().setTriggerEnabled(trigger_, false);
}

void PlaneCollider::onEnable() {
  if (placed_) return;
  physicsScene(runtime()).world().addStaticPlane(object().rotation().rotate({0, 1, 0}),
                                                 object().position(), object().tag());
  placed_ = true;
}

void registerColliderComponents(ComponentRegistry& r) {
  r.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size, rules::above(0))
      .field("center", &BoxCollider::center)
      .field("isTrigger", &BoxCollider::isTrigger);
  r.add<PlaneCollider>("PlaneCollider");
}

}  // namespace qb
