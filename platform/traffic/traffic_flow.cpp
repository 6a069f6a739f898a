#include "platform/traffic/traffic_flow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

namespace {

constexpr float kFreeGap = 1e6f;          // m: nothing ahead
constexpr float kFullPedalDecel = 11.0f;  // m/s² a traffic car's brakes give at full pedal
constexpr float kOffLane = 2.0f;          // m: a car further from its lane is an obstacle
constexpr float kRejoinOffset = 6.0f;     // m: how far a hit car may be from a lane to drive on
constexpr float kStopLineMargin = 1.0f;   // m a waiting car keeps before the junction

}  // namespace

void TrafficFlow::add(std::shared_ptr<TrafficCarState> car) {
  car->extendRoute();
  cars_.push_back(std::move(car));
}

void TrafficFlow::remove(int carId) {
  grants_.releaseAll(carId);
  cars_.erase(
      std::remove_if(cars_.begin(), cars_.end(), [&](const auto& c) { return c->id == carId; }),
      cars_.end());
}

void TrafficFlow::sortLanes() {
  const auto lanes = static_cast<std::size_t>(graph_.size());
  if (onLane_.size() != lanes) {
    onLane_.assign(lanes, {});
    claimed_.assign(lanes, 0);
    used_.clear();
  }
  for (int l : used_) {
    onLane_[static_cast<std::size_t>(l)].clear();
    claimed_[static_cast<std::size_t>(l)] = 0;
  }
  used_.clear();
  for (const auto& c : cars_)
    if (!c->stunned && !c->lost && c->offset <= kOffLane) {
      auto& list = onLane_[static_cast<std::size_t>(c->lane)];
      if (list.empty()) used_.push_back(c->lane);
      list.push_back({c->s, c.get()});
    }
  for (int l : used_)
    std::sort(onLane_[static_cast<std::size_t>(l)].begin(),
              onLane_[static_cast<std::size_t>(l)].end(), [](const OnLane& a, const OnLane& b) {
                return a.s != b.s ? a.s < b.s : a.car->id < b.car->id;
              });
  // A car granted a connector, not yet out on the lane after it, will need room there.
  for (const auto& c : cars_) {
    if (c->held.empty() || c->lost) continue;
    int exit = -1;
    if (graph_.lane(c->lane).junction >= 0 && !c->route.empty()) {
      exit = c->route.front();
    } else {
      for (std::size_t i = 0; i + 1 < c->route.size(); ++i)
        if (graph_.lane(c->route[i]).junction >= 0 &&
            std::count(c->held.begin(), c->held.end(), c->route[i])) {
          exit = c->route[i + 1];
          break;
        }
    }
    if (exit < 0) continue;
    if (claimed_[static_cast<std::size_t>(exit)] == 0 &&
        onLane_[static_cast<std::size_t>(exit)].empty())
      used_.push_back(exit);
    claimed_[static_cast<std::size_t>(exit)] += 2 * c->halfLength + params_.minGap;
  }
}

float TrafficFlow::roomOn(int lane) const {
  const auto& list = onLane_[static_cast<std::size_t>(lane)];
  float room =
      list.empty() ? graph_.lane(lane).length : list.front().s - list.front().car->halfLength;
  return room - claimed_[static_cast<std::size_t>(lane)];
}

void TrafficFlow::plan(double time, float dt, float stopSeconds, const RoadObstacle* player) {
  for (const auto& c : cars_)
    if (c->stunned) recover(*c, time, stopSeconds);
  sortLanes();
  obstacles_.clear();
  if (player) obstacles_.push_back(*player);
  for (const auto& c : cars_) {
    if (!c->body || !(c->stunned || c->lost || c->offset > kOffLane)) continue;
    obstacles_.push_back({c->body->position(), c->body->linearVelocity(), c->halfLength, c->id});
  }
  for (const auto& c : cars_) {
    releasePassed(*c);
    if (c->stunned || c->lost || !c->body) {
      c->wish = {};
      continue;
    }
    planCar(*c, dt, obstacles_);
  }
  grants_.endRound();
}

void TrafficFlow::recover(TrafficCarState& car, double time, float stopSeconds) {
  if (!car.body || time - car.hitTime < stopSeconds) return;
  if (std::fabs(car.body->forwardSpeed()) > 1.0f) return;
  const Vec3 fwd = car.body->forward();
  const Vec3 heading = Vec3{fwd.x, 0, fwd.z}.normalized();
  const bool upright = car.body->up().y > 0.7f;
  const auto place =
      upright ? graph_.nearest(car.body->position(), heading, kRejoinOffset, 0.5f) : std::nullopt;
  car.stunned = false;
  if (!place) {
    car.lost = true;
    return;
  }
  car.rejoin(*place);
}

void TrafficFlow::releasePassed(TrafficCarState& car) {
  // A connector is let go once the car has left it by a body length, or left the road.
  for (std::size_t i = 0; i < car.held.size();) {
    const int h = car.held[i];
    const bool onIt = car.lane == h && !car.lost;
    const bool leaving = car.previousLane == h && car.s < 2 * car.halfLength + 1 && !car.lost;
    const bool ahead = !car.lost && !car.stunned &&
                       std::find(car.route.begin(), car.route.end(), h) != car.route.end();
    if (onIt || leaving || ahead) {
      ++i;
      continue;
    }
    grants_.release(car.id, h);
    car.held.erase(car.held.begin() + static_cast<long>(i));
  }
}

void TrafficFlow::planCar(TrafficCarState& car, float dt, std::span<const RoadObstacle> obstacles) {
  const float v = std::max(car.speed(), 0.0f);
  const float reach = std::clamp(40.0f + 4.0f * v, 40.0f, 120.0f);  // m looked ahead
  float desired = car.speedShare * graph_.lane(car.lane).speedLimit;
  float gap = kFreeGap, closing = 0;
  auto consider = [&](float g, float leaderSpeed) {
    if (g < gap) {
      gap = g;
      closing = v - leaderSpeed;
    }
  };

  // In a junction connector it does not hold (it could not stop in time): it holds it now.
  if (graph_.lane(car.lane).junction >= 0 && !grants_.holds(car.id, car.lane)) {
    grants_.take(car.id, car.lane);
    car.held.push_back(car.lane);
  }

  // The lanes ahead: the current one from the car on, then the route.
  float base = -car.s;  // m from the car to the start of the lane being looked at
  int lane = car.lane;
  std::size_t next = 0;
  while (base < reach) {
    const Lane& l = graph_.lane(lane);
    if (lane != car.lane) {
      // Slow in time for a slower lane ahead.
      const float limit = car.speedShare * l.speedLimit;
      desired = std::min(desired, std::sqrt(limit * limit + 2 * params_.comfortBrake * base));
    }
    // The nearest car ahead on this lane.
    bool carAhead = false;
    for (const OnLane& o : onLane_[static_cast<std::size_t>(lane)]) {
      if (o.car == &car) continue;
      const float along = base + o.s;
      if (along <= 0 && lane == car.lane) continue;
      if (along < 0) continue;
      consider(along - car.halfLength - o.car->halfLength, o.car->speed());
      carAhead = true;
      break;
    }
    // Obstacles standing in this lane ahead.
    for (const RoadObstacle& ob : obstacles) {
      if (ob.carId == car.id) continue;
      const Vec3 d = ob.position - car.body->position();
      if (std::hypot(d.x, d.z) > reach + 10) continue;
      const LanePlace p = graph_.project(lane, ob.position);
      if (p.offset > kInLane) continue;
      const float along = base + p.s;
      if (along < -car.halfLength) continue;
      const Vec3 dir = graph_.directionAt(lane, p.s);
      consider(along - car.halfLength - ob.halfLength,
               ob.velocity.x * dir.x + ob.velocity.z * dir.z);
    }
    const float end = base + l.length;
    if (next >= car.route.size()) break;
    const int following = car.route[next];
    // A junction connector ahead: ask for it before the stop line, stop there until granted.
    if (graph_.lane(following).junction >= 0 && l.junction < 0) {
      const float ask = std::max(25.0f, v * v / (2 * params_.comfortBrake) + 10);
      // The cars of a lane enter in their order: only the first before the line asks, and one
      // that finds another car before it (one that came onto the lane ahead) gives its way back.
      if (carAhead && std::count(car.held.begin(), car.held.end(), following)) {
        grants_.release(car.id, following);
        car.held.erase(std::find(car.held.begin(), car.held.end(), following));
      }
      if (end > ask || carAhead) break;
      // Never into the junction without room on the way out (it would block the crossing).
      const bool room = next + 1 >= car.route.size() ||
                        std::count(car.held.begin(), car.held.end(), following) ||
                        roomOn(car.route[next + 1]) > 2 * car.halfLength + params_.minGap + 1;
      if (room && grants_.request(car.id, following)) {
        if (!std::count(car.held.begin(), car.held.end(), following)) car.held.push_back(following);
      } else {
        consider(end - car.halfLength - kStopLineMargin, 0);
        break;
      }
    }
    base = end;
    lane = following;
    ++next;
  }

  const float a = followingAccel(v, desired, gap, closing, params_);
  if (car.kinematic) {
    // Without physics: the model's acceleration is the car's, a stop a stop.
    car.kinematicSpeed = (v < 0.8f && a < 0) ? 0.0f : std::max(0.0f, v + a * dt);
    car.advance(car.kinematicSpeed * dt);
    car.wish = {};
    return;
  }
  TrafficIntent wish;
  if (v < 0.8f && a < 0) {
    wish.speed = 0;  // standing: held on the handbrake
  } else if (a < -0.3f) {
    wish.speed = std::max(0.1f, v + a);
    wish.brake = std::clamp(-a / kFullPedalDecel, 0.0f, 1.0f);
  } else {
    wish.speed = std::min(desired, v + a * 1.5f);
    if (wish.speed < 0.1f) wish.speed = 0.1f;
  }
  car.wish.speed = wish.speed;
  car.wish.brake = wish.brake;
}

}  // namespace qb
