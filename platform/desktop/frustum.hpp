#pragma once

// What a camera or a shadow cascade can see, for culling: the six planes of a view-projection
// box and bounding spheres of meshes placed in the world.

#include <array>

#include "platform/core/math.hpp"
#include "platform/desktop/mat4.hpp"

namespace qb {

struct BoundingSphere {
  Vec3 centre;
  float radius = 0;  // m
};

// The smallest sphere around the box of `points` (centre of the box, radius to the farthest).
BoundingSphere boundingSphereOf(const Vec3* points, std::size_t count, std::size_t stride);

// A mesh's local sphere placed by `model` (radius grown by the largest axis scale, so it holds
// the mesh under any rotation and unequal scale).
BoundingSphere placeSphere(const Mat4& model, const BoundingSphere& local);

class Frustum {
 public:
  // The planes of clip space (-w <= x, y, z <= w) of a perspective or orthographic
  // view-projection, pointing inwards and normalised.
  static Frustum fromViewProjection(const Mat4& viewProj);

  // False only when the sphere lies wholly outside one plane: whatever the GPU could draw of it
  // is kept, so nothing that would show is ever culled.
  bool touches(const BoundingSphere& s) const;

 private:
  struct Plane {
    Vec3 n;
    float d = 0;
  };
  std::array<Plane, 6> planes_{};
};

}  // namespace qb
