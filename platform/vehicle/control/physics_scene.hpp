#pragma once

#include <map>
#include <memory>

#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/static_colliders.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {

class CarController;

// The physics world of the current scene, stepped at its fixed rate from the frame hook before
// the per-frame steps. Contacts reach the components of both objects as trigger and collision
// call points, each told of the other object. A scene load starts a fresh world.
class PhysicsScene final : public FrameHook {
 public:
  explicit PhysicsScene(Runtime& runtime);
  ~PhysicsScene() override;

  PhysicsWorld& world();
  // The world of the running scene without making one: null before the first use and while a
  // scene load tears the old scene down (its bodies are gone with it).
  PhysicsWorld* liveWorld() { return stale_ ? nullptr : world_.get(); }
  void beforeUpdate(float dt) override;
  void onSceneUnload() override { stale_ = true; }
  // The scenery's collision tree is built with the scene, not in its first frame.
  void onSceneLoaded() override {
    if (PhysicsWorld* w = liveWorld()) w->prepareStatics();
  }

  // Cars register while their controller is live; the id links contacts back to the object.
  void addCar(int carId, CarController& controller);
  void removeCar(int carId);
  // A trigger volume's object, told when a car enters it.
  void addTrigger(int triggerId, GameObject& owner) { triggers_[triggerId] = owner.handle(); }
  // The objects of the static colliders (filled by the collider components).
  StaticColliders& staticColliders() { return statics_; }

 private:
  void dispatchContacts();
  GameObject* carObject(int carId) const;

  Runtime& runtime_;
  std::unique_ptr<PhysicsWorld> world_;
  bool stale_ = false;
  std::map<int, CarController*> cars_;
  std::map<int, ObjectRef> triggers_;
  StaticColliders statics_;
};

// The run's physics scene service, created (and hooked into the frame) on first use.
PhysicsScene& physicsScene(Runtime& runtime);

void registerColliderComponents(ComponentRegistry& registry);

}  // namespace qb
