#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/traffic/lane_graph.hpp"
#include "platform/traffic/traffic_random.hpp"
#include "platform/vehicle/control/traffic_driver.hpp"

namespace qb {

class CarPhysics;

// One traffic car as the traffic layer sees it: where it is on the lanes, the lanes it will take,
// its own speed and what it was told to do this frame. Shared by the car's driver (which keeps
// the place up to date at every physics step) and the traffic flow (which plans once a frame).
struct TrafficCarState {
  TrafficCarState(const LaneGraph& g, int carId, int startLane, float startS, std::uint64_t seed)
      : graph(&g), id(carId), lane(startLane), s(startS), random(seed) {}

  const LaneGraph* graph;
  int id;                   // the car's number in its spawner (junction grants name it)
  int lane;                 // the lane it drives on
  float s;                  // m along that lane
  float offset = 0;         // m from the lane's centre line
  int previousLane = -1;    // the lane it came from
  std::deque<int> route;    // the lanes it will take after this one, in order
  float speedShare = 0.9f;  // its own speed as a share of the limit
  TrafficRandom random;
  TrafficIntent wish{};      // this frame's speed, pedal and (per step) steering
  float halfLength = 2.25f;  // m, half the body length
  const CarPhysics* body = nullptr;

  // Far from the player a car runs without physics: the traffic moves it along its lanes at
  // this speed (m/s) and its body follows.
  bool kinematic = false;
  float kinematicSpeed = 0;
  // Its speed along its heading, m/s, whichever way it is moved.
  float speed() const;

  bool stunned = false;   // hit by the player: standing until it may drive on
  double hitTime = 0;     // game time of the latest hit, s
  bool lost = false;      // pushed off every lane: stands until it is removed
  std::vector<int> held;  // junction connectors it holds

  // Picks lanes at random (by weight) until the route holds `count`.
  void extendRoute(std::size_t count = 3);
  // Follows the body along the lanes: its place on the current lane, and on to the next lane
  // once past the end.
  void track(Vec3 position);
  // The lane and distance `ahead` metres further along the route (the last lane's end at most).
  LanePlace along(float ahead) const;
  // Moves it `ds` metres on along its route (a car without physics).
  void advance(float ds);
  // A new place on the lanes (after a hit); the route starts again from there.
  void rejoin(const LanePlace& place);
};

// The traffic layer's driver of one car: steers after a point ahead on its lanes (pure pursuit)
// and passes on the frame's wished speed and braking.
class LaneDriver final : public TrafficDriver {
 public:
  explicit LaneDriver(std::shared_ptr<TrafficCarState> state) : state_(std::move(state)) {}
  TrafficIntent intent(const CarPhysics& car, float dt) override;
  const TrafficCarState& state() const { return *state_; }

 private:
  std::shared_ptr<TrafficCarState> state_;
};

}  // namespace qb
