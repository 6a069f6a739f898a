#pragma once

#include <cmath>

namespace qb {

struct Vec2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-9f ? *this / l : Vec3{};
  }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), y up.
  static Quat fromEulerDegrees(Vec3 e);
  static Quat fromAxisAngle(Vec3 axis, float radians);

  Quat operator*(Quat o) const;
  Vec3 rotate(Vec3 v) const;
  Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Vec3 toEulerDegrees() const;
  constexpr bool operator==(const Quat&) const = default;
};

float dot(Quat a, Quat b);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);

// Critically damped smoothing of `current` towards `target`. `velocity` is carried between calls;
// `smoothTime` is roughly the time to reach the target in seconds, `maxSpeed` caps the rate and
// `deltaTime` is the frame time. Reaching the target never overshoots it.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
};

// Unity-style rounding helpers the game's rules are written in.
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Nearest whole number, halves to the even neighbour.
inline int roundToEvenInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace qb
