#include "platform/desktop/cameras.hpp"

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

Vec3 chaseEye(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& p) {
  return carPosition - flatForward(carForward) * p.distance + Vec3{0, p.height, 0};
}

Vec3 chaseTarget(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& p) {
  return carPosition + flatForward(carForward) * p.lookAhead + Vec3{0, p.lookHeight, 0};
}

CameraView ChaseCamera::update(Vec3 carPosition, Vec3 carForward, float dt) {
  const Vec3 wanted = chaseEye(carPosition, carForward, params_);
  if (!hasEye_ || distance(eye_, wanted) > params_.snapDistance) {
    eye_ = wanted;
    velocity_ = {};
    hasEye_ = true;
  } else if (dt > 0) {
    eye_ = smoothDamp(eye_, wanted, velocity_, params_.smoothTime, 1000.0f, dt);
  }
  // Stay at least at the wanted height above the car so the view never dips into the ground.
  if (eye_.y < carPosition.y + 0.5f * params_.height)
    eye_.y = carPosition.y + 0.5f * params_.height;
  CameraView v;
  v.eye = eye_;
  v.target = chaseTarget(carPosition, carForward, params_);
  v.fieldOfView = params_.fieldOfView;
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
