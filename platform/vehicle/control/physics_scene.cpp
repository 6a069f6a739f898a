#include "platform/vehicle/control/physics_scene.hpp"

#include <vector>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/interpolated_poses.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/colliders.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

PhysicsScene::PhysicsScene(Runtime& runtime) : runtime_(runtime) { runtime_.addHook(this); }

PhysicsScene::~PhysicsScene() { runtime_.removeHook(this); }

PhysicsWorld& PhysicsScene::world() {
  if (stale_ || !world_) {
    // Every car of the old scene has left it by now (its controller was destroyed).
    world_ = std::make_unique<PhysicsWorld>();
    cars_.clear();
    stale_ = false;
  }
  return *world_;
}

void PhysicsScene::beforeUpdate(float dt) {
  if (!world_ || stale_) return;
  for (auto& [id, car] : cars_) car->beforePhysics(dt);
  if (world_->advance(dt) > 0) {
    for (auto& [id, car] : cars_) car->syncObject();
  }
  dispatchContacts();
}

void PhysicsScene::addCar(int carId, CarController& controller) {
  cars_[carId] = &controller;
  // A car moves in every logic step: the window draws it between steps.
  interpolatedPoses(runtime_).track(controller.object());
}

void PhysicsScene::removeCar(int carId) {
  if (world_ && !stale_) world_->removeCar(carId);
  if (auto it = cars_.find(carId); it != cars_.end()) {
    interpolatedPoses(runtime_).untrack(it->second->object());
    cars_.erase(it);
  }
}

namespace {

std::vector<Component*> rawComponents(GameObject& obj) {
  std::vector<Component*> out;
  for (const auto& c : obj.components()) out.push_back(c.get());
  return out;
}

}  // namespace

void PhysicsScene::dispatchContacts() {
  // Copy the component lists first: a call point may destroy or add components.
  for (const TriggerEvent& e : world_->takeTriggerEvents()) {
    auto it = cars_.find(e.carId);
    if (it == cars_.end()) continue;
    GameObject& car = it->second->object();
    std::vector<Component*> targets = rawComponents(car);
    for (Component* c : targets)
      if (c->live()) c->onTriggerEnter(e.tag);
  }
  for (const CollisionEvent& e : world_->takeCollisionEvents()) {
    auto it = cars_.find(e.carId);
    if (it == cars_.end()) continue;
    GameObject& car = it->second->object();
    Collision contact;
    contact.otherTag = e.otherTag;
    contact.relativeSpeed = e.impactSpeed;
    std::vector<Component*> targets = rawComponents(car);
    for (Component* c : targets)
      if (c->live()) c->onCollision(contact);
  }
}

PhysicsScene& physicsScene(Runtime& runtime) {
  if (auto* scene = runtime.services().find<PhysicsScene>()) return *scene;
  return runtime.services().provide(std::make_unique<PhysicsScene>(runtime));
}

}  // namespace qb
