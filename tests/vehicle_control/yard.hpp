#pragma once

// The yard fixture (tests/fixtures/vehicle_control): a floor, a wall 40 m ahead of the car and a
// trigger gate half way, with the player's car at the origin facing the wall. Tests add a second
// car and components that record the contacts they are told of.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_components.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/input.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/player_driver.hpp"
#include "tests/engine/probe.hpp"

namespace qb::test {

// Every contact its object is told of.
class ContactLog : public Component {
 public:
  struct Entry {
    GameObject* other = nullptr;
    std::string tag;
    float impulse = 0;
    Vec3 point{};
  };
  std::vector<Entry> triggers, collisions;
  void onTriggerEnter(const TriggerContact& t) override { triggers.push_back({t.other, t.tag()}); }
  void onCollision(const Collision& c) override {
    collisions.push_back({c.other, c.otherTag, c.impulse, c.point});
  }
  std::vector<std::string> collisionTags() const {
    std::vector<std::string> tags;
    for (const Entry& e : collisions) tags.push_back(e.tag);
    return tags;
  }
};

struct Yard {
  Host host{fixtures("vehicle_control")};
  CarController* car = nullptr;  // the player's, driven by the player's driver
  ContactLog* contacts = nullptr;

  Yard() {
    registerGameComponents(host.runtime.registry());
    host.runtime.registry().add<ContactLog>("ContactLog");
    provideGameServices(host.runtime, GameOptions{});
    const auto error = host.runtime.loadSceneNow("Yard");
    EXPECT_FALSE(error) << *error;
    GameObject* obj = host.runtime.find("Car");
    car = obj->getComponent<CarController>();
    car->setDriver(std::make_unique<PlayerDriver>());
    playerCars(host.runtime).set(*car);
    contacts = &log(*obj);
    host.frames(30);  // settle on the wheels
  }
  // A car of no one's at `at`, turned by `yawDegrees`; it settles with the next frames.
  CarController& addCar(const std::string& name, Vec3 at, float yawDegrees = 0) {
    GameObject& obj = host.runtime.createObject(name);
    obj.setPosition(at);
    obj.setRotation(Quat::fromEulerDegrees({0, yawDegrees, 0}));
    return host.runtime.addComponent<CarController>(obj);
  }
  ContactLog& log(GameObject& obj) { return host.runtime.addComponent<ContactLog>(obj); }
  InputState& input() { return host.runtime.input(); }
  Vec3 position() { return car->object().position(); }
};

}  // namespace qb::test
