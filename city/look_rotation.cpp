/*
 * Builds perpendicular right, up and forward axes from a direction and converts that matrix to a
 * quaternion in x, y, z, w order.
 */
#include "city/look_rotation.hpp"

#include <cmath>

namespace qb {

Quat lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f.length() == 0) return {};
  Vec3 r = cross(up, f).normalized();
  if (r.length() == 0) r = {1, 0, 0};
  const Vec3 u = cross(f, r);
  // The rotation matrix has the columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // The branches divide by a term taken from the trace or the largest diagonal entry, which keeps
  // s away from zero.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // Facing -z gives the diagonal -1, 1, -1: s is 4 and the result (0, 1, 0, 0), a half turn
    // about y.
    const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace qb
