#pragma once

// A driver that drifts: gives a car the inputs a player would to enter a slide and hold it on a
// right-hand circle around a centre point inside an arena, linking slides with short grip phases.
// Steering holds the body slip angle, throttle holds the speed; the circle's size and place are
// kept by trimming the target speed.

#include <functional>

#include "platform/core/math.hpp"
#include "platform/vehicle/physics/car_input.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

struct DriftAutopilotParams {
  Vec3 center{};                     // the point the car circles, on the ground
  Vec2 arenaHalfSize{40.0f, 40.0f};  // m, free ground around the centre (x, z)
  float radius = 12.0f;              // m, circle the car aims for; kept inside the arena
  float entrySpeed = 14.0f;          // m/s reached before the slide is started
  float entrySteer = 0.6f;           // steering input (share of full lock) that starts the slide
  float handbrakeTime = 0.25f;       // s of handbrake that starts the slide
  float entrySlip = 0.26f;           // rad of body slip that ends the entry (15 degrees)
  float targetSlip = -0.56f;     // rad of body slip held (-32 degrees: velocity left of the nose)
  float targetSpeed = 11.0f;     // m/s held in the slide
  float spinSlip = 1.31f;        // rad (75 degrees): past this the car is straightened
  float settledSlip = 0.14f;     // rad (8 degrees): under this the car counts as gripping
  float settleTime = 0.2f;       // s gripping before a new slide starts
  float holdTime = 0.0f;         // s a slide is held before the car grips again; 0: for ever
  float holdThrottle = 0.8f;     // throttle held in the slide at the target speed
  float slipSlack = 0.14f;       // rad past the target slip before the throttle lifts for it
  float radiusGain = 0.35f;      // m/s less target speed per m outside the circle
  float radialSpeedGain = 0.6f;  // m/s less target speed per m/s moving outwards
  // True when something solid lies on the segment between two points (walls, obstacles); empty:
  // nothing ever does.
  std::function<bool(Vec3 from, Vec3 to)> blocked = {};
};

class DriftAutopilot {
 public:
  // Reverse: stuck against something, backing away from it.
  enum class Phase { Approach, Entry, Hold, Recover, Reverse };

  explicit DriftAutopilot(const DriftAutopilotParams& params = {});

  // The input for the next step of `dt` seconds.
  CarInput update(const CarPhysics& car, float dt);

  Phase phase() const { return phase_; }
  const DriftAutopilotParams& params() const { return params_; }
  // The circle radius actually used (the wished one, shrunk to fit the arena).
  float radius() const { return radius_; }

  // A controller for CarPhysics::setController that owns its own autopilot.
  static CarPhysics::Controller controller(const DriftAutopilotParams& params);

 private:
  CarInput approach(const CarPhysics& car);
  // Whether something lies within `reach` m along a ground direction, across the car's width.
  bool pathBlocked(const CarPhysics& car, Vec2 direction, float reach) const;
  // The wished heading turned the least way that leaves the path ahead clear.
  Vec2 clearHeading(const CarPhysics& car, Vec2 wanted) const;
  // Whether the path of a slide (the car's travel, turning right at `turnRate` rad/s) meets
  // something within `seconds`, across the sliding car's width.
  bool slideBlocked(const CarPhysics& car, float seconds, float turnRate) const;
  CarInput entry(const CarPhysics& car);
  CarInput hold(const CarPhysics& car, float dt);
  CarInput recover(const CarPhysics& car, float dt);
  void startHold();

  DriftAutopilotParams params_;
  float radius_;
  Phase phase_ = Phase::Approach;
  float phaseTime_ = 0;
  float settledTime_ = 0;
  float previousSlip_ = 0;
  float speedIntegral_ = 0;
  float stuckTime_ = 0;  // s at a near standstill outside Reverse
};

}  // namespace qb
