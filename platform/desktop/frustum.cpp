/*
 * Culling works in three steps: a mesh's points become a sphere in its own units, the model matrix
 * places that sphere, and the six planes of a view-projection are tested against it. Planes and
 * sphere must share one space, so a sphere placed in the world needs a matrix that starts from
 * world coordinates.
 */
#include "platform/desktop/frustum.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

BoundingSphere boundingSphereOf(const Vec3* points, std::size_t count, std::size_t stride) {
  if (count == 0) return {};
  const auto at = [&](std::size_t i) {
    // The stride is in bytes, so the points can sit inside larger vertex records.
    return *reinterpret_cast<const Vec3*>(reinterpret_cast<const char*>(points) + i * stride);
  };
  Vec3 lo = at(0), hi = at(0);
  for (std::size_t i = 1; i < count; ++i) {
    const Vec3 p = at(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  BoundingSphere s;
  s.centre = (lo + hi) * 0.5f;
  float r2 = 0;
  for (std::size_t i = 0; i < count; ++i)
    r2 = std::max(r2, dot(at(i) - s.centre, at(i) - s.centre));
  s.radius = std::sqrt(r2);
  return s;
}

BoundingSphere placeSphere(const Mat4& model, const BoundingSphere& local) {
  float scale2 = 0;
  for (int c = 0; c < 3; ++c) {
    const float x = model.at(0, c), y = model.at(1, c), z = model.at(2, c);
    // A column's length is the scale along that axis: scales of 1, 2 and 3 give 9 here and a
    // radius three times as large.
    scale2 = std::max(scale2, x * x + y * y + z * z);
  }
  return {
      model.transformDirection(local.centre) + Vec3{model.at(0, 3), model.at(1, 3), model.at(2, 3)},
      local.radius * std::sqrt(scale2)};
}

Frustum Frustum::fromViewProjection(const Mat4& m) {
  // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
  Frustum f;
  const auto row = [&](int r) {
    return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)};
  };
  const auto w = row(3);
  for (int i = 0; i < 6; ++i) {
    // Rows x, y and z each serve two planes: i = 3 gives w - y, which is positive where y < w.
    const auto r = row(i / 2);
    const float sign = i % 2 ? -1.0f : 1.0f;
    Plane p;
    p.n = {w[0] + sign * r[0], w[1] + sign * r[1], w[2] + sign * r[2]};
    p.d = w[3] + sign * r[3];
    const float len = p.n.length();
    // Dividing d along with the normal leaves the plane in place and turns the result into a true
    // distance, which touches() compares with the radius.
    if (len > 0) {
      p.n = p.n * (1 / len);
      p.d /= len;
    }
    f.planes_[static_cast<std::size_t>(i)] = p;
  }
  return f;
}

bool Frustum::touches(const BoundingSphere& s) const {
  // With a radius of 2, a centre 1.5 behind a plane is kept and one 2.5 behind is rejected.
  for (const Plane& p : planes_)
    if (dot(p.n, s.centre) + p.d < -s.radius) return false;
  return true;
}

}  // namespace qb
