#pragma once

// The town fixture (tests/fixtures/traffic): a wide floor, the player's car with its traffic
// spawner (hidden) among its children, and a street grid of lanes set from code; "Streets" is
// the same with the lanes tools/make_lanes.py wrote from streets_map.json.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/traffic/traffic_lanes.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/physics_scene.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/player_driver.hpp"
#include "platform/vehicle/physics/car_physics.hpp"
#include "tests/engine/probe.hpp"
#include "tests/traffic/lane_grid.hpp"

namespace qb::test {

inline void registerTownComponents(ComponentRegistry& r) {
  registerVehicleComponents(r);
  registerTrafficComponents(r);
}

struct Town {
  Host host{fixtures("traffic")};
  CarController* car = nullptr;  // the player's
  TrafficLanes* lanes = nullptr;
  TrafficSpawner* spawner = nullptr;
  GameObject* spawnerObject = nullptr;

  // The grid's lanes on "Town"; another scene of the folder keeps its own.
  explicit Town(const GridPlan& grid = {}, Vec3 playerAt = {60, 0, 60}, float yaw = 0,
                const std::string& scene = "Town") {
    registerTownComponents(host.runtime.registry());
    const auto error = host.runtime.loadSceneNow(scene);
    EXPECT_FALSE(error) << *error;
    lanes = host.runtime.find("Lanes")->getComponent<TrafficLanes>();
    if (scene == "Town") {
      const auto bad = lanes->setLanes(gridLanes(grid));
      EXPECT_FALSE(bad) << *bad;
    }
    GameObject* obj = host.runtime.find("Car");
    obj->setPosition(playerAt);
    obj->setRotation(Quat::fromEulerDegrees({0, yaw, 0}));
    car = obj->getComponent<CarController>();
    car->setDriver(std::make_unique<PlayerDriver>());
    playerCars(host.runtime).set(*car);
    spawnerObject = obj->findChild("TrafficSpawner");
    spawner = spawnerObject->getComponent<TrafficSpawner>();
    host.frames(10);
  }
  const LaneGraph& graph() const { return *lanes->graph(); }
  int lane(const std::string& name) const { return *graph().find(name); }
  void show(bool on) { spawnerObject->setActive(on); }
  // Every traffic car's state, by spawn order.
  std::vector<TrafficCarState*> states() const {
    std::vector<TrafficCarState*> out;
    if (spawner->flow())
      for (const auto& s : spawner->flow()->cars()) out.push_back(s.get());
    return out;
  }
  std::vector<const CarPhysics*> bodies() const {
    std::vector<const CarPhysics*> out;
    for (GameObject* o : spawner->carObjects())
      if (auto* c = o->getComponent<CarController>(); c && c->physics())
        out.push_back(c->physics());
    return out;
  }
  // Puts a traffic car at s metres along a lane, facing along it.
  TrafficCarState& place(const std::string& laneName, float s) {
    EXPECT_TRUE(spawner->spawnAt(lane(laneName), s));
    return *states().back();
  }
};

// Whether two car bodies overlap in the ground plane (their boxes, grown by `margin` m).
inline bool overlap(const CarPhysics& a, const CarPhysics& b, float margin = 0) {
  struct Box {
    Vec3 c, f, r;
    float hf, hr;
  };
  auto box = [&](const CarPhysics& p) {
    const Vec3 f = Vec3{p.forward().x, 0, p.forward().z}.normalized();
    const Vec3 h = p.params().chassisHalfExtents;
    return Box{p.position(), f, Vec3{f.z, 0, -f.x}, h.z + margin, h.x + margin};
  };
  const Box A = box(a), B = box(b);
  const Vec3 d = B.c - A.c;
  auto separated = [&](Vec3 axis) {
    auto reach = [&](const Box& x) {
      return x.hf * std::fabs(dot(x.f, axis)) + x.hr * std::fabs(dot(x.r, axis));
    };
    return std::fabs(d.x * axis.x + d.z * axis.z) > reach(A) + reach(B);
  };
  return !(separated(A.f) || separated(A.r) || separated(B.f) || separated(B.r));
}

}  // namespace qb::test
