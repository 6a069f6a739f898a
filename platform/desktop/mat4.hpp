#pragma once

// Column-major 4x4 matrices for the renderer (the layout OpenGL uniforms expect).

#include <array>

#include "platform/core/math.hpp"

namespace qb {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m.data(); }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(Quat q);
  // Translation * rotation * scale: an object's placement relative to its parent.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Right-handed view looking from `eye` at `target`; the camera looks down its -z.
  static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
  // Vertical field of view in degrees, depth mapped to [-1, 1].
  static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;      // with the perspective divide
  Vec3 transformDirection(Vec3 d) const;  // no translation
  Mat4 inverseAffine() const;             // for rotation, translation and positive scale
};

}  // namespace qb
