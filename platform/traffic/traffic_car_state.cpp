/*
 * Keeps a car's place on the lane graph current and steers by it. A car with physics is projected
 * onto its lanes by track() from intent(), while one without is moved along them by advance().
 * Both drop a finished lane from the front of the route and refill the back, so along() has lanes
 * to look into. intent() starts from the wish already planned and sets only its steering.
 */
#include "platform/traffic/traffic_car_state.hpp"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

namespace {
constexpr float kTrackWindow = 12.0f;  // m either side of the last place searched each step
}

// Weighted draw: with weights 1 and 3 and a draw of 0.5, pick starts at 2, falls to 1, then to -2,
// so the second lane is taken. The route stays short when a lane has no successor.
void TrafficCarState::extendRoute(std::size_t count) {
  while (route.size() < count) {
    const int from = route.empty() ? lane : route.back();
    const auto& next = graph->lane(from).next;
    if (next.empty()) return;
    float total = 0;
    for (int n : next) total += graph->lane(n).weight;
    float pick = random.unit() * total;
    // Stands if rounding keeps pick from dropping below zero.
    int chosen = next.back();
    for (int n : next) {
      pick -= graph->lane(n).weight;
      if (pick < 0) {
        chosen = n;
        break;
      }
    }
    route.push_back(chosen);
  }
}

void TrafficCarState::track(Vec3 position) {
  LanePlace place = graph->projectNear(lane, position, s, kTrackWindow);
  // Past the end: the next lane of the route takes over.
  while (place.s >= graph->lane(lane).length - 0.05f && !route.empty()) {
    const LanePlace onNext = graph->projectNear(route.front(), position, 0, kTrackWindow);
    // Keeps the car on its lane while the next one is over 0.5 m further away and still matches
    // only at its start.
    if (onNext.offset > place.offset + 0.5f && onNext.s <= 0.01f) break;
    previousLane = lane;
    lane = route.front();
    route.pop_front();
    place = onNext;
    extendRoute();
  }
  s = place.s;
  offset = place.offset;
}

LanePlace TrafficCarState::along(float ahead) const {
  int l = lane;
  float at = s + ahead;
  std::size_t i = 0;
  // At s = 90 on a 100 m lane, 15 m ahead is 5 m into the next lane.
  while (at > graph->lane(l).length && i < route.size()) {
    at -= graph->lane(l).length;
    l = route[i++];
  }
  return {l, std::min(at, graph->lane(l).length), 0};
}

float TrafficCarState::speed() const {
  if (kinematic) return kinematicSpeed;
  return body ? body->forwardSpeed() : 0.0f;
}

void TrafficCarState::advance(float ds) {
  s += ds;
  while (s > graph->lane(lane).length && !route.empty()) {
    s -= graph->lane(lane).length;
    previousLane = lane;
    lane = route.front();
    route.pop_front();
    extendRoute();
  }
  s = std::min(s, graph->lane(lane).length);
  offset = 0;
}

void TrafficCarState::rejoin(const LanePlace& place) {
  lane = place.lane;
  s = place.s;
  offset = place.offset;
  // Forgetting the old lane lets the flow release a connector the car was leaving when it was hit.
  previousLane = -1;
  route.clear();
  extendRoute();
}

TrafficIntent LaneDriver::intent(const CarPhysics& car, float /*dt*/) {
  TrafficCarState& st = *state_;
  TrafficIntent out = st.wish;
  if (st.stunned || st.lost) {
    out.steer = 0;
    return out;
  }
  st.track(car.position());
  // Pure pursuit from the rear axle towards a point ahead on the lanes.
  const CarParams& p = car.params();
  const float speed = std::max(car.forwardSpeed(), 0.0f);
  const float lookahead = std::clamp(2.0f + 0.35f * speed, 3.5f, 12.0f);
  const Vec3 rear = car.position() - car.forward() * p.cgToRear;
  const LanePlace aim = st.along(lookahead + p.cgToRear);
  const Vec3 to = st.graph->pointAt(aim.lane, aim.s) - rear;
  const Vec3 fwd = car.forward(), right = car.right();
  const float alpha = std::atan2(to.x * right.x + to.z * right.z, to.x * fwd.x + to.z * fwd.z);
  // The 1 m floor keeps a very near aim point from inflating the steering angle.
  const float distance = std::max(std::hypot(to.x, to.z), 1.0f);
  const float wheelbase = p.cgToFront + p.cgToRear;
  const float angle = std::atan(2 * wheelbase * std::sin(alpha) / distance);
  out.steer = std::clamp(angle / std::max(p.maxSteer, 0.05f), -1.0f, 1.0f);
  return out;
}

}  // namespace qb
