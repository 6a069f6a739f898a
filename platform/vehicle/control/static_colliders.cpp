/*
 * Finds the object behind a contact from its point and tag. Each shape is stored once and referred
 * to by index, from the grid cells its box may touch or from the list of planes and big boxes. A
 * lookup tests one cell plus that list. Shapes are only appended until clear() empties all the
 * containers together, which keeps the indices valid.
 */
#include "platform/vehicle/control/static_colliders.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

constexpr float kMargin = 0.1f;  // m a contact point may lie outside its collider

// Floor, not truncation: -1 m belongs to cell -1, while a plain cast would put it in cell 0 with
// +1 m.
int cellOf(float v) { return static_cast<int>(std::floor(v / StaticColliders::kCell)); }

}  // namespace

// x fills the upper 32 bits and z the lower; the unsigned cast keeps a negative z from spreading
// its sign over x.
long long StaticColliders::cellKey(int x, int z) {
  return (static_cast<long long>(x) << 32) ^ static_cast<long long>(static_cast<unsigned>(z));
}

void StaticColliders::addBox(GameObject& owner, Vec3 center, Quat rotation, Vec3 halfExtents,
                             std::string tag) {
  const int index = static_cast<int>(shapes_.size());
  shapes_.push_back(
      {owner.handle(), std::move(tag), false, center, rotation.normalized(), halfExtents});
  // The box's extent on the ground plane, from its turned axes.
  float ex = kMargin, ez = kMargin;
  const Vec3 axes[] = {{halfExtents.x, 0, 0}, {0, halfExtents.y, 0}, {0, 0, halfExtents.z}};
  // Summing the absolute parts gives the half size of the upright box around the turned one:
  // halves of 4 and 1 m at 45 degrees give 0.1 + 2.83 + 0.71 = 3.64 m.
  for (const Vec3& a : axes) {
    const Vec3 w = shapes_.back().rotation.rotate(a);
    ex += std::fabs(w.x);
    ez += std::fabs(w.z);
  }
  const int x0 = cellOf(center.x - ex), x1 = cellOf(center.x + ex);
  const int z0 = cellOf(center.z - ez), z1 = cellOf(center.z + ez);
  // A 300 m square ground spans at least 10 by 10 cells, over the limit of 64, so it goes to the
  // list.
  if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerBox) {
    unbounded_.push_back(index);
    return;
  }
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) cells_[cellKey(x, z)].push_back(index);
}

void StaticColliders::addPlane(GameObject& owner, Vec3 normal, Vec3 point, std::string tag) {
  // Takes the size before the push, which is the index the plane is about to get.
  unbounded_.push_back(static_cast<int>(shapes_.size()));
  shapes_.push_back({owner.handle(), std::move(tag), true, point, Quat{}, normal.normalized()});
}

void StaticColliders::clear() {
  shapes_.clear();
  unbounded_.clear();
  cells_.clear();
}

float StaticColliders::distance(const Shape& s, Vec3 p) const {
  // The normal has unit length, so the dot product is metres; either side of the plane counts.
  if (s.plane) return std::fabs(dot(s.half, p - s.center));
  const Vec3 local = s.rotation.conjugate().rotate(p - s.center);
  const float dx = std::max(std::fabs(local.x) - s.half.x, 0.0f);
  const float dy = std::max(std::fabs(local.y) - s.half.y, 0.0f);
  const float dz = std::max(std::fabs(local.z) - s.half.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

GameObject* StaticColliders::at(Vec3 point, const std::string& tag) const {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  auto consider = [&](int i) {
    const Shape& s = shapes_[static_cast<std::size_t>(i)];
    if (s.tag != tag) return;
    const float d = distance(s, point);
    if (d < bestDistance) {
      // The owner is checked before the distance is kept, so a destroyed object cannot hide a
      // living one farther away.
      if (GameObject* o = s.owner.get()) {
        best = o;
        bestDistance = d;
      }
    }
  };
  if (auto it = cells_.find(cellKey(cellOf(point.x), cellOf(point.z))); it != cells_.end())
    for (int i : it->second) consider(i);
  for (int i : unbounded_) consider(i);
  return best;
}

}  // namespace qb
