/*
 * Implements the rotation and smoothing maths. Euler angles are composed into a quaternion and
 * read back by formulas that depend on the same yaw, pitch, roll order, so the two conversions
 * must change together. The smoothing functions keep no state of their own: the caller passes the
 * same velocity variable back on each frame.
 */
#include "platform/core/math.hpp"

#include <algorithm>
#include <numbers>

namespace qb {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::fromAxisAngle(Vec3 axis, float radians) {
  Vec3 a = axis.normalized();
  float s = std::sin(radians * 0.5f);
  return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
}

Quat Quat::fromEulerDegrees(Vec3 e) {
  Quat qx = fromAxisAngle({1, 0, 0}, e.x * kDegToRad);
  Quat qy = fromAxisAngle({0, 1, 0}, e.y * kDegToRad);
  Quat qz = fromAxisAngle({0, 0, 1}, e.z * kDegToRad);
  // In a product the right-hand factor acts on a vector first, so roll is applied before pitch and
  // yaw.
  return (qy * qx) * qz;
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // Needs a unit quaternion. For 90 degrees about y, u is (0, 0.707, 0); the vector (0, 0, 1)
  // gives t = (1.414, 0, 0) and the result (1, 0, 0).
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // A near-zero quaternion has no direction, so it becomes the identity rather than being divided
  // by almost nothing.
  if (l < 1e-9f) return {};
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::toEulerDegrees() const {
  // Inverse of fromEulerDegrees (yaw * pitch * roll).
  float sinPitch = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  return {pitch / kDegToRad, yaw / kDegToRad, roll / kDegToRad};
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = dot(a, b);
  // A quaternion and its negation are the same rotation; flipping one picks the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) is close to zero, so a straight blend, brought back to
  // unit length, replaces the division below.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

// Critically damped ease-in/ease-out (Game Programming Gems 4, 1.10).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: at x = 1 it gives about 0.368.
  float factor = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  // With maxSpeed 5 and smoothTime 0.5, at most 2.5 units of the gap are chased. maxSpeed must not
  // be negative, as clamp needs ordered bounds.
  change = std::clamp(change, -maxChange, maxChange);
  float limitedTarget = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * factor;
  float result = limitedTarget + (change + temp) * factor;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float factor = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float len = change.length();
  // Scales the whole vector, not each axis, so the speed cap leaves the direction unchanged.
  if (len > maxChange && len > 0.0f) change = change * (maxChange / len);
  Vec3 limitedTarget = current - change;
  Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * factor;
  Vec3 result = limitedTarget + (change + temp) * factor;
  // Passed the target: stop on it.
  if (dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = {};
  }
  return result;
}

}  // namespace qb
