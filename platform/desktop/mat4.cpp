/*
 * Builds and combines the transforms used for placing objects, for cameras and for projections.
 * Vectors are columns on the right, so in a * b the matrix b acts first, and a translation sits in
 * the last column. Builders start from the identity that a new Mat4 holds and overwrite only the
 * entries they need.
 */
#include "platform/desktop/mat4.hpp"

#include <cmath>
#include <numbers>

namespace qb {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(Quat q) {
  q = q.normalized();
  Mat4 r;
  // The columns of a rotation matrix are the images of the three axes.
  const Vec3 cols[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
  }
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = rotation(q);
  const float sc[3] = {s.x, s.y, s.z};
  // Scaling whole columns equals multiplying by the scale on the right, so it acts along the
  // object's own axes before the rotation.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r.at(row, c) *= sc[c];
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  // The world is left-handed (+x right, +y up, +z forward); OpenGL's eye space is right-handed.
  // The screen's right is therefore up x forward, which makes the view a reflection: front faces
  // wind clockwise on screen (the renderer sets glFrontFace to match).
  const Vec3 f = (target - eye).normalized();
  Vec3 s = cross(up, f).normalized();
  // When up and the viewing direction are parallel their cross product vanishes, so the world's z
  // axis takes the place of up.
  if (s.length() < 1e-6f) s = cross(Vec3{0, 0, 1}, f).normalized();  // looking straight up
  const Vec3 u = cross(f, s);
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(0, 1) = s.y;
  r.at(0, 2) = s.z;
  r.at(1, 0) = u.x;
  r.at(1, 1) = u.y;
  r.at(1, 2) = u.z;
  r.at(2, 0) = -f.x;
  r.at(2, 1) = -f.y;
  r.at(2, 2) = -f.z;
  // These entries move the eye to the origin; the third has no minus sign because its row already
  // holds -f.
  r.at(0, 3) = -dot(s, eye);
  r.at(1, 3) = -dot(u, eye);
  r.at(2, 3) = dot(f, eye);
  return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
  // Half the angle in radians is degrees * pi / 360, so a 90 degree view gives t = 1.
  const float t = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
  Mat4 r;
  // The identity's 1 in the bottom right corner would otherwise be added to w.
  r.m.fill(0);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // A point at z = -n ends with depth -n over w = n, which is -1, and one at z = -f ends at 1. The
  // two distances must differ and n must be above 0.
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  // Makes w the distance in front of the eye, which the divide then uses to shrink far things.
  r.at(3, 2) = -1;
  return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2 / (rt - l);
  r.at(1, 1) = 2 / (t - b);
  // The near and far values are distances along -z, hence the negative scale; w stays 1, so size
  // does not change with distance.
  r.at(2, 2) = -2 / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  // The product goes into a separate matrix, so a = a * b reads unchanged inputs.
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // A point with w = 0 has no finite position, so its coordinates are returned undivided.
  return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
          at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::inverseAffine() const {
  // The inverse of the 3x3 part by cofactors, then the translation.
  const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A matrix that flattens space has no inverse; k = 0 then yields zeros instead of infinities.
  const float k = det != 0 ? 1 / det : 0;
  Mat4 r;
  r.at(0, 0) = (e * i - f * h) * k;
  r.at(0, 1) = (c * h - b * i) * k;
  r.at(0, 2) = (b * f - c * e) * k;
  r.at(1, 0) = (f * g - d * i) * k;
  r.at(1, 1) = (a * i - c * g) * k;
  r.at(1, 2) = (c * d - a * f) * k;
  r.at(2, 0) = (d * h - e * g) * k;
  r.at(2, 1) = (b * g - a * h) * k;
  r.at(2, 2) = (a * e - b * d) * k;
  // From p = M * x + t follows x = M⁻¹ * p - M⁻¹ * t, so the inverted 3x3 part must be complete
  // before it is applied to the translation.
  const Vec3 t = r.transformDirection({at(0, 3), at(1, 3), at(2, 3)});
  r.at(0, 3) = -t.x;
  r.at(1, 3) = -t.y;
  r.at(2, 3) = -t.z;
  return r;
}

}  // namespace qb
