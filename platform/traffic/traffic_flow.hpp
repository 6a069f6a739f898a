#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/traffic/car_following.hpp"
#include "platform/traffic/junction_grants.hpp"
#include "platform/traffic/lane_graph.hpp"
#include "platform/traffic/traffic_car_state.hpp"

namespace qb {

// Something on the road that is not a traffic car on its lane: the player's car, a traffic car
// knocked off its lane. Traffic brakes for it when it stands in a lane ahead.
struct RoadObstacle {
  Vec3 position{};
  Vec3 velocity{};           // m/s
  float halfLength = 2.25f;  // m
  int carId = -1;            // the traffic car it is, or -1
};

// The traffic of one spawner, planned once a frame: each car's speed from the gap to what is
// ahead on its route (cars on the lanes, obstacles in the lane, a junction stop line that is
// not yet granted), with its own desired speed under the limit.
class TrafficFlow {
 public:
  static constexpr float kInLane = 2.6f;  // m from a lane's centre line that count as in it

  explicit TrafficFlow(const LaneGraph& graph, FollowingParams params = {})
      : graph_(graph), grants_(graph), params_(params) {}

  const LaneGraph& graph() const { return graph_; }
  JunctionGrants& grants() { return grants_; }
  void add(std::shared_ptr<TrafficCarState> car);
  void remove(int carId);
  const std::vector<std::shared_ptr<TrafficCarState>>& cars() const { return cars_; }

  // Plans every car's wish for the next frame, and moves the cars without physics on by `dt`
  // seconds. `time`: game time in s; `stopSeconds`: how long a car hit by the player stands
  // before it drives on; `player`: the player's car, if any.
  void plan(double time, float dt, float stopSeconds, const RoadObstacle* player);

 private:
  struct OnLane {
    float s;
    TrafficCarState* car;
  };
  void sortLanes();
  void planCar(TrafficCarState& car, float dt, std::span<const RoadObstacle> obstacles);
  void releasePassed(TrafficCarState& car);
  void recover(TrafficCarState& car, double time, float stopSeconds);

  const LaneGraph& graph_;
  JunctionGrants grants_;
  FollowingParams params_;
  std::vector<std::shared_ptr<TrafficCarState>> cars_;
  // Room (m) at the start of a lane, up to its first car, less what the cars granted a way into
  // it will take: a car enters a junction only if its way out has room for it.
  float roomOn(int lane) const;

  std::vector<std::vector<OnLane>> onLane_;  // per lane, by s
  std::vector<float> claimed_;               // per lane, m the granted cars will take
  // Lanes with an entry in onLane_ or claimed_: only these are cleared for the next frame, so
  // a frame costs the same however many lanes the city has.
  std::vector<int> used_;
  std::vector<RoadObstacle> obstacles_;
};

}  // namespace qb
