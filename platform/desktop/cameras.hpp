#pragma once

// The cameras the window can look through: a scene camera, the chase camera behind the player
// car and the orbit camera of customisation mode. Pure maths, no GL.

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
  float smoothTime = 0.12f;  // s for the eye to catch up
  float snapDistance = 40;   // m: farther than this (a reset, a scene change) jumps at once
  float fieldOfView = 62;
};

// Where the chase camera wants to be: behind the car along its heading flattened onto the ground,
// so the view does not pitch with the body.
Vec3 chaseEye(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& params);
Vec3 chaseTarget(Vec3 carPosition, Vec3 carForward, const ChaseCameraParams& params);

class ChaseCamera {
 public:
  explicit ChaseCamera(ChaseCameraParams params = {}) : params_(params) {}
  CameraView update(Vec3 carPosition, Vec3 carForward, float dt);
  void reset() { hasEye_ = false; }

 private:
  ChaseCameraParams params_;
  Vec3 eye_{}, velocity_{};
  bool hasEye_ = false;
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
