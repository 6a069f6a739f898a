#include "platform/vehicle/physics/keyboard_driver.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

namespace {
constexpr float kLookStep = 0.01f;  // s, the driver's mental simulation of the steering
}

KeyboardDriver::KeyboardDriver(const KeyboardDriverParams& params, Ramp ramp)
    : params_(params), ramp_(std::move(ramp)) {}

KeyPresses KeyboardDriver::update(const CarInput& wish, float steerPosition, float speedKmh,
                                  float dt) {
  if (clock_ + 1e-9 >= nextDecision_) {
    pending_.push_back({clock_ + params_.reactionTime, decide(wish, steerPosition, speedKmh)});
    nextDecision_ += 1.0 / params_.decisionRate;
  }
  while (!pending_.empty() && pending_.front().at <= clock_ + 1e-9) {
    held_ = pending_.front().keys;
    pending_.pop_front();
  }
  clock_ += dt;
  return held_;
}

// The brake and handbrake go down when wished far enough; the throttle is pulsed so that its
// share of the decisions follows the wish. The steering key is the one that, after the keys
// already on their way, keeps the wheel closest to the wished position over the next decision.
KeyPresses KeyboardDriver::decide(const CarInput& wish, float steerPosition, float speedKmh) {
  KeyPresses k;
  const float throttle = std::clamp(wish.throttle, 0.0f, 1.0f);
  k.throttle = throttleCarry_ + throttle >= 0.5f;
  throttleCarry_ = std::clamp(throttleCarry_ + throttle - (k.throttle ? 1.0f : 0.0f), -1.0f, 1.0f);
  k.brake = wish.brake >= params_.pedalOn;
  k.handbrake = wish.handbrake >= params_.pedalOn;

  // Where the wheel will be when this decision takes effect.
  float position = steerPosition;
  int key = held_.steer;
  auto queued = pending_.begin();
  for (double t = clock_; t < clock_ + params_.reactionTime; t += kLookStep) {
    while (queued != pending_.end() && queued->at <= t) key = (queued++)->keys.steer;
    position = ramp_(position, key, speedKmh, kLookStep);
  }
  const float period = 1.0f / params_.decisionRate;
  float best = 1e9f;
  for (int candidate : {0, -1, 1}) {
    float p = position, error = 0;
    for (float t = 0; t < period; t += kLookStep) {
      p = ramp_(p, candidate, speedKmh, kLookStep);
      error += std::fabs(p - wish.steer);
    }
    if (error < best - 1e-6f) {
      best = error;
      k.steer = candidate;
    }
  }
  return k;
}

}  // namespace qb
