#include "platform/vehicle/physics/drift_autopilot.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Planar (x, z) helpers: the circle lives on the ground.
struct Flat {
  float x = 0, z = 0;
  float length() const { return std::sqrt(x * x + z * z); }
};

Flat flat(Vec3 v) { return {v.x, v.z}; }

// Signed angle (rad) from heading `f` to direction `d`, positive when `d` lies to the right.
float angleTo(Flat f, Flat d) {
  // The right of a heading (x, z) is (z, -x).
  float right = d.x * f.z - d.z * f.x;
  float ahead = d.x * f.x + d.z * f.z;
  return std::atan2(right, ahead);
}

// The slide may start this far (m) outside the circle: the hold pulls it in.
constexpr float kEntryReach = 8.0f;
// Under kStuckKmh for kStuckTime s counts as stuck; the car then reverses for kReverseTime s.
constexpr float kStuckKmh = 3.0f;
constexpr float kStuckTime = 1.5f;
constexpr float kReverseTime = 2.0f;
// rad of heading error past which the car goes the wrong way round the circle.
constexpr float kWrongWay = 2.0f;
// The entry's handbrake is held up to kLongestHandbrake s until the body slips kLooseSlip rad.
constexpr float kLongestHandbrake = 0.7f;
constexpr float kLooseSlip = 0.17f;
// s under the settled slip after which a held slide counts as lost.
constexpr float kSlideLostTime = 0.5f;
// The approach looks ahead at this height (m) for kProbeTime s of travel, at least kProbeReach m.
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeTime = 1.2f;
constexpr float kProbeReach = 8.0f;
constexpr float kProbeMargin = 0.4f;  // m beside the car's sides
// s of approaching after which a slide starts from a less ideal place.
constexpr float kApproachPatience = 3.0f;
// s of the slide's path looked along: about the time it takes to straighten from a held slide,
// so a slide heading for a wall or an obstacle ends (and counts) before it gets there.
constexpr float kBankLook = 1.4f;
constexpr float kBankStep = 0.1f;  // s between the points of that path
// A slide starts only where most of a lap of its circle, kEntryWidening times the wished radius,
// is clear: kEntryLook radians of it.
constexpr float kEntryLook = 4.0f;
constexpr float kEntryWidening = 1.4f;
// s of straight travel that must be clear before a slide is let go, and s it may wait for that.
constexpr float kExitLook = 2.0f;
constexpr float kExitPatience = 3.0f;
// m/s under which a slide is not worth holding.
constexpr float kMinHoldSpeed = 7.0f;

// The ground direction the car travels in (its heading when nearly at rest).
Vec2 travelDirection(const CarPhysics& car) {
  const Flat v = flat(car.linearVelocity());
  const float speed = v.length();
  if (speed < 0.5f) return {car.forward().x, car.forward().z};
  return {v.x / speed, v.z / speed};
}

float toInput(const CarPhysics& car, float roadWheelAngle) {
  return car.steerInputFor(roadWheelAngle);
}

}  // namespace

DriftAutopilot::DriftAutopilot(const DriftAutopilotParams& params) : params_(params) {
  float room = std::min(params_.arenaHalfSize.x, params_.arenaHalfSize.y);
  radius_ = std::clamp(params_.radius, 1.0f, std::max(1.0f, 0.55f * room));
}

CarPhysics::Controller DriftAutopilot::controller(const DriftAutopilotParams& params) {
  return [pilot = DriftAutopilot(params)](const CarPhysics& car, float dt) mutable {
    return pilot.update(car, dt);
  };
}

CarInput DriftAutopilot::update(const CarPhysics& car, float dt) {
  float slip = car.bodySlipAngle();
  Phase before = phase_;
  if ((phase_ == Phase::Entry || phase_ == Phase::Hold) && std::fabs(slip) > params_.spinSlip) {
    phase_ = Phase::Recover;
  }
  // Held against a wall or an obstacle: back away, then start again.
  stuckTime_ = phase_ != Phase::Reverse && car.speedKmh() < kStuckKmh ? stuckTime_ + dt : 0.0f;
  if (stuckTime_ > kStuckTime) phase_ = Phase::Reverse;
  if (phase_ != before) {
    phaseTime_ = 0;
    settledTime_ = 0;
  }
  phaseTime_ += dt;
  CarInput in;
  switch (phase_) {
    case Phase::Approach:
      in = approach(car);
      break;
    case Phase::Entry:
      in = entry(car);
      break;
    case Phase::Hold:
      in = hold(car, dt);
      break;
    case Phase::Recover:
      in = recover(car, dt);
      break;
    case Phase::Reverse: {
      // At a standstill the held brake engages reverse and drives backwards; the lock is the one
      // that swings the nose towards the circle's centre (reversing turns the other way).
      const float toCentre = angleTo(flat(car.forward()), flat(params_.center - car.position()));
      in.brake = 1;
      in.steer = toCentre > 0 ? -1.0f : 1.0f;
      if (phaseTime_ > kReverseTime) {
        phase_ = Phase::Approach;
        phaseTime_ = 0;
      }
      break;
    }
  }
  previousSlip_ = car.bodySlipAngle();
  return in;
}

// Gripping: circle the centre within the tyres' grip, speed up, then start the slide once at
// entry speed with the circle roughly ahead.
CarInput DriftAutopilot::approach(const CarPhysics& car) {
  Flat p = flat(car.position() - params_.center);
  float dist = std::max(p.length(), 1e-3f);
  Flat out{p.x / dist, p.z / dist};
  Flat tangent{out.z, -out.x};    // clockwise seen from above: the centre on the right
  float offset = dist - radius_;  // m outside the circle
  float lean = std::atan(offset / 6.0f);
  Flat wanted{tangent.x * std::cos(lean) - out.x * std::sin(lean),
              tangent.z * std::cos(lean) - out.z * std::sin(lean)};
  const Vec2 clear = clearHeading(car, {wanted.x, wanted.z});
  wanted = {clear.x, clear.y};
  float error = angleTo(flat(car.forward()), wanted);
  float v = car.forwardSpeed();
  // Road wheel angle that keeps the cornering force within about 0.7 g.
  float gripLock = car.params().wheelbase() * 7.0f / std::max(v * v, 1.0f);
  float lock = std::clamp(gripLock, 0.08f, car.params().maxSteer);
  CarInput in;
  // Going the wrong way round: turn about to the right (the way the circle goes), slowly.
  const bool wrongWay = std::fabs(error) > kWrongWay;
  in.steer = toInput(car, wrongWay ? lock : std::clamp(1.2f * error, -lock, lock));
  // Far outside the circle: slower, so the grip allows the turn back in.
  float wantedSpeed =
      std::max(kMinHoldSpeed, params_.entrySpeed - 0.3f * std::max(0.0f, offset - kEntryReach));
  if (wrongWay) wantedSpeed = kMinHoldSpeed;
  in.throttle = std::clamp(0.3f + 0.5f * (wantedSpeed + 0.5f - v), 0.0f, 1.0f);
  if (std::fabs(error) > 0.6f) in.throttle = std::min(in.throttle, 0.5f);
  // Keep the driven rear wheels near their grip peak: no slide before the entry.
  float rearSpin = 0.5f * (car.wheel(kRearLeft).slipRatio + car.wheel(kRearRight).slipRatio);
  float peak = car.params().tyreRear.peakSlip;
  in.throttle *= std::clamp(1.0f - (rearSpin - peak) / peak, 0.0f, 1.0f);
  if (std::fabs(car.bodySlipAngle()) > params_.entrySlip && v > kMinHoldSpeed) {
    startHold();  // the rear let go by itself: catch it
  } else if (((v >= params_.entrySpeed && offset < kEntryReach && std::fabs(error) < 0.35f) ||
              (phaseTime_ > kApproachPatience && v >= 0.8f * params_.entrySpeed &&
               offset < 2.0f * kEntryReach && std::fabs(error) < 0.8f)) &&
             !slideBlocked(car, kEntryLook * kEntryWidening * radius_ / std::max(v, 1.0f),
                           std::max(v, 1.0f) / (kEntryWidening * radius_))) {
    // The slide's circle, a little wider than wished, is clear of walls and obstacles.
    phase_ = Phase::Entry;
    phaseTime_ = 0;
  }
  return in;
}

bool DriftAutopilot::pathBlocked(const CarPhysics& car, Vec2 direction, float reach) const {
  if (!params_.blocked) return false;
  const Vec3 middle = car.position() + Vec3{0, kProbeHeight, 0};
  const Vec3 along{direction.x * reach, 0, direction.y * reach};
  const float side = car.params().chassisHalfExtents.x + kProbeMargin;
  const Vec3 right{direction.y * side, 0, -direction.x * side};
  for (const Vec3& from : {middle, middle + right, middle - right})
    if (params_.blocked(from, from + along)) return true;
  return false;
}

bool DriftAutopilot::slideBlocked(const CarPhysics& car, float seconds, float turnRate) const {
  if (!params_.blocked) return false;
  Flat v = flat(car.linearVelocity());
  const float speed = v.length();
  if (speed < 1.0f) return false;
  Flat d{v.x / speed, v.z / speed};
  const float turn = turnRate * kBankStep;  // + turning right
  const float c = std::cos(turn), s = std::sin(turn);
  // A sliding car sweeps more than its width: its length across the travel too.
  const Vec3 half = car.params().chassisHalfExtents;
  const float side = half.x + half.z * std::fabs(std::sin(car.bodySlipAngle())) + kProbeMargin;
  Vec3 at = car.position() + Vec3{0, kProbeHeight, 0};
  for (float t = 0; t < seconds; t += kBankStep) {
    const Vec3 along{d.x * speed * kBankStep, 0, d.z * speed * kBankStep};
    const Vec3 right{d.z * side, 0, -d.x * side};
    for (const Vec3& from : {at, at + right, at - right})
      if (params_.blocked(from, from + along)) return true;
    at = at + along;
    d = {d.x * c + d.z * s, -d.x * s + d.z * c};  // turned right by `turn`
  }
  return false;
}

Vec2 DriftAutopilot::clearHeading(const CarPhysics& car, Vec2 wanted) const {
  if (!params_.blocked) return wanted;
  const float reach = std::max(kProbeReach, kProbeTime * car.speedKmh() / 3.6f);
  // Straight on first, then alternately right and left, further each time.
  for (float turn : {0.0f, 0.45f, -0.45f, 0.9f, -0.9f, 1.35f, -1.35f, 1.8f, -1.8f}) {
    // Turning right (+) rotates (x, z) towards the heading's right, (z, -x).
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec2 d{wanted.x * c + wanted.y * s, -wanted.x * s + wanted.y * c};
    if (!pathBlocked(car, d, reach)) return d;
  }
  return wanted;
}

// Steer into the circle, full throttle and a flick of handbrake until the rear lets go.
CarInput DriftAutopilot::entry(const CarPhysics& car) {
  CarInput in;
  in.steer = toInput(car, params_.entrySteer * car.params().maxSteer);
  in.throttle = 1.0f;
  // The handbrake stays on a little longer for a car that is slow to let go.
  const bool loose = std::fabs(car.bodySlipAngle()) > kLooseSlip;
  in.handbrake = phaseTime_ <= params_.handbrakeTime || (!loose && phaseTime_ <= kLongestHandbrake)
                     ? 1.0f
                     : 0.0f;
  if (std::fabs(car.bodySlipAngle()) > params_.entrySlip) {
    startHold();
  } else if (phaseTime_ > 2.0f) {
    phase_ = Phase::Recover;  // never broke loose: grip up and try again
    phaseTime_ = 0;
  }
  return in;
}

void DriftAutopilot::startHold() {
  phase_ = Phase::Hold;
  phaseTime_ = 0;
  settledTime_ = 0;
  speedIntegral_ = 0;
}

// Steering holds the slip angle; the throttle holds a speed trimmed to keep the circle in place,
// and lifts when the car rotates past the target slip (more throttle would spin the rear out).
CarInput DriftAutopilot::hold(const CarPhysics& car, float dt) {
  const DriftAutopilotParams& k = params_;
  // Long enough: let the slide end so it counts, grip, then link the next one. The car runs on
  // along its travel while it straightens, so it lets go once that way is clear (or has waited
  // long enough for it).
  const bool exitClear = !pathBlocked(car, travelDirection(car), kExitLook * car.speedKmh() / 3.6f);
  if (k.holdTime > 0 && phaseTime_ > k.holdTime &&
      (exitClear || phaseTime_ > k.holdTime + kExitPatience)) {
    phase_ = Phase::Recover;
    phaseTime_ = 0;
    settledTime_ = 0;
    return recover(car, dt);
  }
  float vx = car.forwardSpeed();
  float vy = car.lateralSpeed();
  float r = car.yawRate();
  float beta = car.bodySlipAngle();
  // The slide was lost (the car gripped again): approach and start another.
  settledTime_ = std::fabs(beta) < k.settledSlip ? settledTime_ + dt : 0.0f;
  if (settledTime_ > kSlideLostTime) {
    phase_ = Phase::Approach;
    phaseTime_ = 0;
    settledTime_ = 0;
  }
  // Heading for a wall or an obstacle: end the slide while it still counts if the way out is
  // clear, else tighten it (less speed, a smaller circle).
  const bool heading = slideBlocked(car, kBankLook, car.yawRate());
  if (heading && exitClear) {
    phase_ = Phase::Recover;
    phaseTime_ = 0;
    settledTime_ = 0;
    return recover(car, dt);
  }
  float betaRate = dt > 0 ? (beta - previousSlip_) / dt : 0.0f;
  float slipError = beta - k.targetSlip;

  float frontAxle = std::atan2(vy + car.params().cgToFront * r, vx);
  float steer = frontAxle + std::clamp(0.05f + 0.6f * slipError + 0.15f * betaRate, -0.15f, 0.25f);

  Flat p = flat(car.position() - k.center);
  float dist = std::max(p.length(), 1e-3f);
  Flat v = flat(car.linearVelocity());
  float radialSpeed = (v.x * p.x + v.z * p.z) / dist;
  float wanted = k.targetSpeed - k.radiusGain * (dist - radius_) - k.radialSpeedGain * radialSpeed;
  wanted = std::clamp(wanted, k.targetSpeed - 3.0f, k.targetSpeed + 3.0f);
  if (heading) wanted = k.targetSpeed - 3.0f;
  float speed = v.length();
  float speedError = wanted - speed;
  speedIntegral_ = std::clamp(speedIntegral_ + speedError * dt, -10.0f, 10.0f);

  CarInput in;
  in.steer = toInput(car, steer);
  // The traction assistance levels a slide at full throttle, so the throttle stays down and lifts
  // only for speed or once the slide runs well past its target.
  const float overRotation =
      std::min(0.0f, slipError * (k.targetSlip < 0 ? -1.0f : 1.0f) * -1.0f + k.slipSlack);
  in.throttle =
      std::clamp(k.holdThrottle + 0.12f * speedError + 0.05f * speedIntegral_ + 0.8f * overRotation,
                 0.0f, 1.0f);
  return in;
}

// Spun too far or lost the slide: straighten along the velocity, then grip for a moment.
CarInput DriftAutopilot::recover(const CarPhysics& car, float dt) {
  CarInput in;
  in.steer = toInput(car, car.bodySlipAngle());
  in.throttle = 0.2f;
  if (std::fabs(car.bodySlipAngle()) < params_.settledSlip) {
    settledTime_ += dt;
    if (settledTime_ >= params_.settleTime) {
      phase_ = Phase::Approach;
      phaseTime_ = 0;
    }
  } else {
    settledTime_ = 0;
  }
  return in;
}

}  // namespace qb
