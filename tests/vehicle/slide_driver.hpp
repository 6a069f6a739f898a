#pragma once

// A test driver that holds a slide at full throttle by steering alone: speeds up to 45 km/h,
// enters with full lock and a flick of handbrake, then keeps the body slip at -35 degrees
// (velocity left of the nose, circling right). SlideFigures sums up the held part.

#include <algorithm>
#include <cmath>

#include "platform/vehicle/physics/car_physics.hpp"

namespace qb::test {

class SlideDriver {
 public:
  static constexpr float kDeg = 0.017453292f;

  CarInput operator()(const CarPhysics& c, float dt) {
    CarInput in;
    const float beta = c.bodySlipAngle();
    if (phase_ == 0) {
      in.throttle = 0.7f;
      if (c.speedKmh() > 45) phase_ = 1, since_ = 0;
    } else if (phase_ == 1) {
      in.throttle = 1;
      in.steer = 1;
      in.handbrake = since_ < 0.3f ? 1.0f : 0.0f;
      if (beta < -15 * kDeg) phase_ = 2, since_ = 0;
    } else {
      const float rate = (beta - previous_) / dt;
      const float front =
          std::atan2(c.lateralSpeed() + c.params().cgToFront * c.yawRate(), c.forwardSpeed());
      const float wheel =
          front + std::clamp(0.05f + 0.6f * (beta + 35 * kDeg) + 0.15f * rate, -0.15f, 0.25f);
      in.steer = c.steerInputFor(wheel);
      in.throttle = 1;
    }
    previous_ = beta;
    since_ += dt;
    return in;
  }
  bool holding() const { return phase_ == 2; }
  float holdingFor() const { return holding() ? since_ : 0.0f; }

 private:
  int phase_ = 0;  // 0 speed up, 1 entry, 2 hold
  float since_ = 0;
  float previous_ = 0;
};

// The slide from its second second on: slip (degrees), speed (km/h), gears, time drifting.
struct SlideFigures {
  float meanSlipDeg = 0, minSlipDeg = 1e9f, maxSlipDeg = 0;
  float startKmh = 0, endKmh = 0, minKmh = 1e9f;
  int lowestGear = 99, highestGear = 0;
  float heldSeconds = 0;

  void observe(const CarPhysics& car, const SlideDriver& driver, float dt) {
    if (!driver.holding()) return;
    if (startKmh == 0) startKmh = car.speedKmh();
    endKmh = car.speedKmh();
    if (driver.holdingFor() < 1.0f) return;
    const float b = std::fabs(car.bodySlipAngle()) / SlideDriver::kDeg;
    minSlipDeg = std::min(minSlipDeg, b);
    maxSlipDeg = std::max(maxSlipDeg, b);
    minKmh = std::min(minKmh, car.speedKmh());
    lowestGear = std::min(lowestGear, car.gear());
    highestGear = std::max(highestGear, car.gear());
    sum_ += b;
    meanSlipDeg = sum_ / static_cast<float>(++n_);
    heldSeconds += car.isDrifting() ? dt : 0.0f;
  }

 private:
  float sum_ = 0;
  int n_ = 0;
};

}  // namespace qb::test
