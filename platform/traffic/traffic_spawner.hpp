#pragma once

// The traffic spawner: a component on an object among the player car's children. While that
// object is shown it keeps `count` traffic cars on the scene's lanes (TrafficLanes) around the
// player: new cars appear out of the player's sight (behind scenery, or further than
// `sightDistance`) ahead and to the sides, never nearer than `minSpawnDistance`, never on top of
// another car; cars far behind, or further than `removeDistance`, go. Hiding the object removes
// its traffic. Each traffic car is a copy of one of `cars` (car prefabs with a CarController),
// driven by the lane driver. In a car prefab:
//
//   {"name": "TrafficSpawner", "components": [{"type": "TrafficSpawner",
//     "count": 40, "cars": ["traffic/Sedan", "traffic/Van"], "seed": 7}]}
//
// The object must be named "TrafficSpawner": the mode controller switches it by that name (on
// in "City With Traffic", off in "City", as the car prefab has it elsewhere). A scene without a
// TrafficLanes component has no traffic whether the spawner is shown or not, so a city that
// should have none while its spawner is left as the prefab has it (the free variant of the
// second city) simply has no lanes. About 40 cars cost some 0.1 ms a frame (bench/traffic).
// The traffic car prefabs are cars like the player's (a CarController, preset "road" suits
// them, and their looks); they get the tag "Traffic" and names "Traffic N", and any spawner
// they carry stays off.

#include <memory>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/traffic/traffic_flow.hpp"

namespace qb {

class CarController;
class ComponentRegistry;
class TrafficCar;

class TrafficSpawner : public Component {
 public:
  // --- scene data ---
  int count = 20;                    // traffic cars kept around the player
  std::vector<PrefabRef> cars;       // the car prefabs traffic is copied from, picked at random
  int seed = 1;                      // the same seed and input give the same traffic
  float minSpawnDistance = 40;       // m: never nearer the player than this
  float sightDistance = 150;         // m: further than this counts as out of sight
  float spawnDistance = 250;         // m: the furthest a car appears
  float removeDistance = 300;        // m: a car further away goes
  float removeBehindDistance = 100;  // m: a car this far behind the player goes once unseen
  float spawnGap = 12;               // m of clear road around a new car
  float minSpeedShare = 0.75f;       // each car's own speed: a share of the limit, picked
  float maxSpeedShare = 0.95f;       //   at random between these
  float stopSeconds = 3;             // s a car hit by the player stands before it drives on
  // m: nearer the player a traffic car is a full physics car (it can be hit and pushed);
  // further away it is moved along its lane without wheel physics, which costs next to nothing.
  float physicsDistance = 80;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onDestroy() override;

  // --- read back (tests, benchmarks) ---
  int carCount() const { return static_cast<int>(entries_.size()); }
  std::vector<GameObject*> carObjects() const;
  const TrafficFlow* flow() const { return flow_.get(); }
  int spawned() const { return nextId_; }
  // Contacts between two traffic cars reported so far (each car reports its own side).
  int trafficContacts() const { return trafficContacts_; }
  void noteTrafficContact() { ++trafficContacts_; }
  GameObject* playerCar() const;
  // Puts a traffic car at s metres along a lane, facing along it, wherever the player is
  // (scripted scenes and tests); false when the spawner has no lanes or no car could be made.
  bool spawnAt(int lane, float s);

 private:
  struct Entry {
    int id;
    ObjectRef object;
    ComponentRef<CarController> controller;
    std::shared_ptr<TrafficCarState> state;
  };
  void removeAll();
  void removeAt(std::size_t i);
  bool hidden(Vec3 eye, Vec3 point, float distance) const;
  // No car within spawnGap of p, and none coming up behind closer than it could stop.
  bool clearAt(Vec3 p) const;
  // Cars go over to physics near the player and back to the lanes' motion far away.
  void switchPhysics(Vec3 playerPos);
  // The bodies of the cars without physics follow their place on the lanes.
  void placeKinematic();
  void trySpawn(Vec3 playerPos, Vec3 playerFwd, Vec3 eye);
  // Takes up the scene's graph (a new one drops the traffic of the old).
  bool syncGraph();

  std::shared_ptr<const LaneGraph> graph_;
  std::unique_ptr<TrafficFlow> flow_;
  std::vector<Entry> entries_;
  std::vector<int> candidates_;  // lanes within spawnDistance of the player, refreshed now and then
  int candidatesAge_ = 0;
  TrafficRandom random_;
  int nextId_ = 0;
  int trafficContacts_ = 0;
  bool seeded_ = false;
};

// Put on every traffic car by its spawner: tells the car's state of a hit by the player.
class TrafficCar : public Component {
 public:
  std::shared_ptr<TrafficCarState> state;
  ComponentRef<TrafficSpawner> spawner;
  void onCollision(const Collision& contact) override;
};

void registerTrafficComponents(ComponentRegistry& registry);

}  // namespace qb
