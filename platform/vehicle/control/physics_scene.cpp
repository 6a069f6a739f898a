/*
 * Runs the scene's physics once per frame: the cars prepare, the world advances, the cars copy the
 * result to their objects, and the contacts gathered by the world go to the components of both
 * objects. Events carry only ids, tags and points, so the car and trigger maps and the static
 * colliders turn them back into objects. A scene unload merely marks the world stale; the next
 * call of world() replaces it and empties those lookups with it.
 */
#include "platform/vehicle/control/physics_scene.hpp"

#include <vector>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/interpolated_poses.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/colliders.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

// The runtime gets a plain pointer to this object, so the destructor has to take the hook out
// again.
PhysicsScene::PhysicsScene(Runtime& runtime) : runtime_(runtime) { runtime_.addHook(this); }

PhysicsScene::~PhysicsScene() { runtime_.removeHook(this); }

PhysicsWorld& PhysicsScene::world() {
  if (stale_ || !world_) {
    // Every car of the old scene has left it by now (its controller was destroyed).
    world_ = std::make_unique<PhysicsWorld>();
    // The ids in these lookups refer to bodies of the dropped world; kept, they would link new
    // contacts to old objects.
    cars_.clear();
    triggers_.clear();
    statics_.clear();
    stale_ = false;
  }
  return *world_;
}

void PhysicsScene::beforeUpdate(float dt) {
  // Tests the members instead of calling world(), which would create a world in a frame that needs
  // none.
  if (!world_ || stale_) return;
  for (auto& [id, car] : cars_) car->beforePhysics(dt);
  // Poses are synced before the contacts go out, so call points see the objects where the step
  // left them.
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
  // A stale world is left alone as it is about to be replaced, but the map entry and the pose
  // tracking below must still go: they refer to a controller that is leaving.
  if (world_ && !stale_) world_->removeCar(carId);
  if (auto it = cars_.find(carId); it != cars_.end()) {
    interpolatedPoses(runtime_).untrack(it->second->object());
    cars_.erase(it);
  }
}

namespace {

// Copies the component list first: a call point may destroy or add components.
template <class Contact>
void tell(GameObject* obj, const Contact& contact, void (Component::*callPoint)(const Contact&)) {
  // Null is a normal argument: the scenery or trigger of a contact may have no known object.
  if (!obj || obj->destroyed()) return;
  // Handles, not pointers: a component destroyed by an earlier call reads as null and is skipped.
  std::vector<Handle<Component>> targets;
  for (const auto& c : obj->components()) targets.push_back(c->handle());
  for (const Handle<Component>& h : targets)
    if (Component* c = h.get(); c && c->live()) (c->*callPoint)(contact);
}

}  // namespace

GameObject* PhysicsScene::carObject(int carId) const {
  auto it = cars_.find(carId);
  return it == cars_.end() ? nullptr : &it->second->object();
}

void PhysicsScene::dispatchContacts() {
  for (const TriggerEvent& e : world_->takeTriggerEvents()) {
    GameObject* car = carObject(e.carId);
    // The car may have been removed since the event was recorded, for example by an earlier call
    // point.
    if (!car) continue;
    auto it = triggers_.find(e.triggerId);
    GameObject* trigger = it != triggers_.end() ? it->second.get() : nullptr;
    // Copied before the car's components run, so the trigger is told the tag the car entered with.
    const std::string carTag = car->tag();
    tell(car, TriggerContact{trigger, e.tag}, &Component::onTriggerEnter);
    tell(trigger, TriggerContact{car, carTag}, &Component::onTriggerEnter);
  }
  for (const CollisionEvent& e : world_->takeCollisionEvents()) {
    GameObject* car = carObject(e.carId);
    if (!car) continue;
    Collision contact;
    contact.impulse = e.impulse;
    contact.relativeSpeed = e.impactSpeed;
    contact.point = e.point;
    if (e.otherCarId >= 0) {
      // The other car reports its own side of the contact.
      contact.other = carObject(e.otherCarId);
      // If the other car is already gone, the tag recorded in the event stands in.
      contact.otherTag = contact.other ? contact.other->tag() : e.otherTag;
      tell(car, contact, &Component::onCollision);
      continue;
    }
    // May be null; the car still learns the tag, and tell() skips the missing side.
    GameObject* scenery = statics_.at(e.point, e.otherTag);
    contact.other = scenery;
    contact.otherTag = e.otherTag;
    const std::string carTag = car->tag();
    tell(car, contact, &Component::onCollision);
    // The scenery gets the same point, impulse and speed, with only the other object and its tag
    // swapped.
    contact.other = car;
    contact.otherTag = carTag;
    tell(scenery, contact, &Component::onCollision);
  }
}

PhysicsScene& physicsScene(Runtime& runtime) {
  if (auto* scene = runtime.services().find<PhysicsScene>()) return *scene;
  return runtime.services().provide(std::make_unique<PhysicsScene>(runtime));
}

}  // namespace qb
