#include "platform/desktop/cameras.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {
Vec3 flatForward(Vec3 forward) {
  Vec3 f{forward.x, 0, forward.z};
  return f.length() > 1e-4f ? f.normalized() : Vec3{0, 0, 1};
}
}  // namespace

CameraView viewFromPlacement(Vec3 position, Quat rotation) {
  CameraView v;
  v.eye = position;
  v.target = position + rotation.rotate({0, 0, 1});
  v.up = rotation.rotate({0, 1, 0});
  return v;
}

float criticallyDamped(float value, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return value;
  const float omega = 2.0f / std::max(smoothTime, 1e-4f);
  const float offset = value - target;
  const float decay = std::exp(-omega * dt);
  const float temp = (velocity + omega * offset) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (offset + temp) * decay;
}

float chaseYawOffset(float slipAngle, float speed, const ChaseCameraParams& p) {
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
  const float slip = std::remainder(slipAngle, 2 * std::numbers::pi_v<float>);
  // Below walking pace the slip angle is noise; a car going backwards is followed from behind.
  const float moving = std::clamp(
      (speed - p.slipSpeedLow) / std::max(p.slipSpeedFull - p.slipSpeedLow, 1e-3f), 0.0f, 1.0f);
  const float forwards =
      std::clamp(1.0f - (std::fabs(slip) - kHalfPi) / (0.25f * kHalfPi), 0.0f, 1.0f);
  const float smooth = moving * moving * (3 - 2 * moving);
  return p.slipShare * std::clamp(slip, -p.maxSlip, p.maxSlip) * smooth * forwards;
}

Vec3 chaseEye(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& p) {
  return carPosition - flatForward(carForward) * p.distance + Vec3{0, p.height, 0};
}

Vec3 chaseTarget(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& p) {
  return carPosition + flatForward(carForward) * p.lookAhead + Vec3{0, p.lookHeight, 0};
}

float clearDistance(Vec3 pivot, Vec3 eye, const CameraRay& ray, const ChaseCameraParams& p) {
  const float full = distance(pivot, eye);
  if (!ray || full < 1e-4f) return full;
  // Past the eye by the margin, so the eye does not sit against a wall just behind it either.
  const Vec3 along = (eye - pivot) / full;
  const std::optional<float> hit = ray(pivot, eye + along * p.wallMargin);
  if (!hit) return full;
  return std::clamp(*hit - p.wallMargin, std::min(p.minDistance, full), full);
}

CameraView ChaseCamera::update(const ChaseSubject& car, float dt, const CameraRay& ray) {
  const ChaseCameraParams& p = params_;
  const Vec3 flat = flatForward(car.forward);
  const float heading = std::atan2(flat.x, flat.z);
  const float wantedOffset = chaseYawOffset(car.slipAngle, car.speed, p);
  const float wantedHeight = car.position.y + p.height;
  if (!hasEye_ || distance(car.position, lastPosition_) > p.snapDistance) {
    heading_ = heading;
    offset_ = wantedOffset;
    height_ = wantedHeight;
    headingVelocity_ = offsetVelocity_ = heightVelocity_ = reachVelocity_ = liftVelocity_ = 0;
    reach_ = -1;  // no wall known yet: take the clear distance as it is
    hasLift_ = false;
    hasEye_ = true;
  } else {
    // The heading target on the near side of the circle, so a turn past ±180° goes the short way.
    const float target =
        heading_ + std::remainder(heading - heading_, 2 * std::numbers::pi_v<float>);
    heading_ = criticallyDamped(heading_, target, headingVelocity_, p.headingSmoothTime, dt);
    heading_ = std::remainder(heading_, 2 * std::numbers::pi_v<float>);
    offset_ = criticallyDamped(offset_, wantedOffset, offsetVelocity_, p.slipSmoothTime, dt);
    height_ = criticallyDamped(height_, wantedHeight, heightVelocity_, p.smoothTime, dt);
  }
  lastPosition_ = car.position;

  const float yaw = heading_ + offset_;
  const Vec3 look{std::sin(yaw), 0, std::cos(yaw)};
  // Never below half the height above the car, so the view does not dip into the ground.
  const float eyeY = std::max(height_, car.position.y + 0.5f * p.height);
  const Vec3 wanted = Vec3{car.position.x, eyeY, car.position.z} - look * p.distance;
  const Vec3 pivot = car.position + Vec3{0, p.pivotHeight, 0};
  const Vec3 target = car.position + look * p.lookAhead + Vec3{0, p.lookHeight, 0};
  auto clearShare = [&](Vec3 from, Vec3 eye) {
    const float length = distance(from, eye);
    return length > 1e-4f ? clearDistance(from, eye, ray, p) / length : 1.0f;
  };
  // In front of a wall at once, back out smoothly once it is clear; meanwhile rise by the share
  // of the distance the wall takes away, to look over the car rather than sit in it.
  const float clear = clearShare(pivot, wanted);
  if (reach_ < 0 || clear <= reach_) {
    reach_ = clear;
    reachVelocity_ = 0;
  } else {
    reach_ = std::min(criticallyDamped(reach_, clear, reachVelocity_, p.pullOutTime, dt), clear);
  }
  if (hasLift_) {
    lift_ = criticallyDamped(lift_, p.wallLift * (1 - clear), liftVelocity_, p.pullOutTime, dt);
  } else {
    lift_ = p.wallLift * (1 - clear);
    hasLift_ = true;
  }
  Vec3 eye = pivot + (wanted - pivot) * reach_ + Vec3{0, std::max(lift_, 0.0f), 0};
  // Whatever is above (a roof, a bridge) or between the eye and the point looked at pulls the
  // eye further in, this frame.
  for (const Vec3 from : {pivot, target}) {
    const float seen = clearShare(from, eye);
    if (seen < 1) eye = from + (eye - from) * seen;
  }
  CameraView v;
  v.eye = eye;
  // Pulled in over the car, look farther ahead, so the road shows rather than the roof.
  v.target = target + look * (p.distance * (1 - reach_));
  v.fieldOfView = p.fieldOfView;
  return v;
}

Vec3 orbitEye(Vec3 center, float angle, const OrbitCameraParams& p) {
  return center + Vec3{std::sin(angle) * p.radius, p.height, std::cos(angle) * p.radius};
}

CameraView OrbitCamera::update(Vec3 center, float dt, float dragDegrees) {
  constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
  angle_ += (params_.degreesPerSecond * dt + dragDegrees) * kRad;
  angle_ = std::remainder(angle_, 2 * std::numbers::pi_v<float>);
  CameraView v;
  v.eye = orbitEye(center, angle_, params_);
  v.target = center + Vec3{0, params_.lookHeight, 0};
  v.fieldOfView = params_.fieldOfView;
  return v;
}

}  // namespace qb
