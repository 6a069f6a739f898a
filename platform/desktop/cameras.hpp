#pragma once

// The cameras the window can look through: a scene camera, the chase camera behind the player
// car and the orbit camera of customisation mode. Pure maths, no GL.

#include <functional>
#include <optional>

#include "platform/core/math.hpp"
#include "platform/desktop/mat4.hpp"

namespace qb {

struct CameraView {
  Vec3 eye{0, 2, -10};
  Vec3 target{0, 0, 0};
  Vec3 up{0, 1, 0};
  float fieldOfView = 60;  // degrees, vertical
  float nearPlane = 0.1f, farPlane = 800;

  Mat4 view() const { return Mat4::lookAt(eye, target, up); }
  Mat4 projection(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect, nearPlane, farPlane);
  }
};

// A view from an object's placement: looking along its forward (+z) axis.
CameraView viewFromPlacement(Vec3 position, Quat rotation);

struct ChaseCameraParams {
  float distance = 5.6f;     // m behind the car
  float height = 2.0f;       // m above the car's origin
  float lookHeight = 0.8f;   // m above the origin the camera aims at
  float lookAhead = 1.5f;    // m ahead of the car the camera aims at
  float smoothTime = 0.12f;  // s for the eye's height to catch up
  // s for the heading: short, as the camera lags a steady turn by its yaw rate times this
  float headingSmoothTime = 0.06f;
  float snapDistance = 40;  // m: farther than this (a reset, a scene change) jumps at once
  float fieldOfView = 62;

  // Showing a slide: the camera turns this share of the body slip angle towards the direction
  // of travel, over `slipSmoothTime`, once the car moves faster than `slipSpeedLow` (full from
  // `slipSpeedFull`); slips past `maxSlip` count as that much, and a car going backwards
  // (slip past 90°, or reversing) is followed straight behind.
  float slipShare = 0.6f;
  float slipSmoothTime = 0.3f;  // s
  float slipSpeedLow = 1.5f;    // m/s
  float slipSpeedFull = 4.0f;   // m/s
  float maxSlip = 1.4f;         // rad (80°)

  // Walls: the eye stays `wallMargin` in front of the first static collider between the car's
  // roof and the eye (or the point it looks at and the eye), never closer than `minDistance`;
  // once clear it eases back out. While a wall takes distance away the eye rises (up to
  // `wallLift`) and looks farther ahead, to see over the car rather than sit in it.
  float pivotHeight = 1.2f;   // m above the car's origin the clearance ray starts
  float wallMargin = 0.3f;    // m
  float minDistance = 0.6f;   // m from the pivot
  float pullOutTime = 0.35f;  // s
  float wallLift = 2.5f;      // m
};

// What the chase camera follows: the car's (drawn) place and heading, and how it slides.
struct ChaseSubject {
  Vec3 position{};
  Vec3 forward{0, 0, 1};
  float slipAngle = 0;  // rad between heading and velocity, + when the velocity points right
  float speed = 0;      // m/s, the length of the velocity
};

// The distance along the segment to the first static obstacle, if any (PhysicsWorld::raycast).
using CameraRay = std::function<std::optional<float>(Vec3 from, Vec3 to)>;

// One critically damped step of `value` towards a `target` that holds still over `dt`: exact
// for that case, so the motion is the same whatever the frame rate.
float criticallyDamped(float value, float target, float& velocity, float smoothTime, float dt);

// How far (rad, + to the right) the chase camera turns from the car's heading for a slip angle
// at a speed: a share of the slip, none at a crawl or going backwards.
float chaseYawOffset(float slipAngle, float speed, const ChaseCameraParams& params);

// Where the chase camera wants to be: behind the car along its heading flattened onto the ground,
// so the view does not pitch with the body.
Vec3 chaseEye(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& params);
Vec3 chaseTarget(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& params);

// How far from `pivot` towards `eye` the camera may sit: in front of the first obstacle by the
// margin, at least the minimum distance; the whole way when nothing is hit.
float clearDistance(Vec3 pivot, Vec3 eye, const CameraRay& ray, const ChaseCameraParams& params);

class ChaseCamera {
 public:
  explicit ChaseCamera(ChaseCameraParams params = {}) : params_(params) {}
  // `ray` (may be empty: nothing in the way) finds the walls between the car and the eye.
  CameraView update(const ChaseSubject& car, float dt, const CameraRay& ray = {});
  // Following a car that does not slide (the heading is the direction of travel).
  CameraView update(Vec3 carPosition, Vec3 carForward, float dt) {
    return update(ChaseSubject{carPosition, carForward, 0, 0}, dt);
  }
  void reset() { hasEye_ = false; }
  // How far (rad, + to the right) the camera is turned from the car's heading to show a slide.
  float yawOffset() const { return offset_; }

 private:
  ChaseCameraParams params_;
  bool hasEye_ = false;
  Vec3 lastPosition_{};
  float heading_ = 0, headingVelocity_ = 0;  // rad about the vertical, damped
  float offset_ = 0, offsetVelocity_ = 0;    // rad from the car's heading, damped
  float height_ = 0, heightVelocity_ = 0;    // m, the eye's height, damped
  float reach_ = 0, reachVelocity_ = 0;      // share of the way from the pivot the eye may sit
  float lift_ = 0, liftVelocity_ = 0;        // m the eye rises over a wall behind
  bool hasLift_ = false;
};

struct OrbitCameraParams {
  float radius = 6.5f;          // m from the car
  float height = 2.0f;          // m above the car's origin
  float lookHeight = 0.6f;      // m
  float degreesPerSecond = 14;  // slow turn while nobody drags
  float fieldOfView = 50;
};

// The orbit camera's eye at an angle (radians, 0 = in front of the car on +z).
Vec3 orbitEye(Vec3 center, float angle, const OrbitCameraParams& params);

class OrbitCamera {
 public:
  explicit OrbitCamera(OrbitCameraParams params = {}) : params_(params) {}
  // `dragDegrees` turns the camera by hand (mouse drag) this frame.
  CameraView update(Vec3 center, float dt, float dragDegrees);
  float angle() const { return angle_; }

 private:
  OrbitCameraParams params_;
  float angle_ = 0.7f;
};

}  // namespace qb
