/*
 * Puts the colliders of scene objects into the physics world when their components are enabled.
 * Solid boxes and planes go in once, into both the world and the scene's static colliders, and
 * remain there when disabled. A trigger box is also created once, but its id is kept so that it
 * can be switched off and on again.
 */
#include "platform/vehicle/control/colliders.hpp"

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/physics_scene.hpp"

namespace qb {

void BoxCollider::onEnable() {
  PhysicsScene& scene = physicsScene(runtime());
  PhysicsWorld& world = scene.world();
  const Vec3 scale = object().local().scale;
  // The world takes half extents: a size of 2 at scale 3 gives 3 to each side of the centre.
  const Vec3 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f};
  const Quat rotation = object().rotation();
  const Vec3 c{center.x * scale.x, center.y * scale.y, center.z * scale.z};
  // The offset is scaled first and then turned, so it stays fixed in the object's own axes.
  const Vec3 position = object().position() + rotation.rotate(c);
  if (isTrigger) {
    // Negative means not created yet. Later enables reuse the trigger where it was first placed.
    if (trigger_ < 0) {
      trigger_ = world.addTrigger(position, rotation, half, object().tag());
      scene.addTrigger(trigger_, object());
    } else {
      world.setTriggerEnabled(trigger_, true);
    }
  } else if (!placed_) {
    // Static scenery stays for the scene's life once placed.
    world.addStaticBox(position, rotation, half, object().tag());
    scene.staticColliders().addBox(object(), position, rotation, half, object().tag());
    placed_ = true;
  }
}

void BoxCollider::onDisable() {
  // A scene load tears the old world down first: the trigger went with it.
  if (trigger_ < 0) return;
  if (PhysicsWorld* world = physicsScene(runtime()).liveWorld())
    world->setTriggerEnabled(trigger_, false);
}

void PlaneCollider::onEnable() {
  if (placed_) return;
  PhysicsScene& scene = physicsScene(runtime());
  const Vec3 normal = object().rotation().rotate({0, 1, 0});
  scene.world().addStaticPlane(normal, object().position(), object().tag());
  scene.staticColliders().addPlane(object(), normal, object().position(), object().tag());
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
