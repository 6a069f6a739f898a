#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/game_object.hpp"

namespace qb {

// The objects behind the static colliders of a scene, so that a contact with static scenery can
// name the object it touched. The physics world reports a contact's point and the collider's tag;
// the collider is the one of that tag nearest the point (a contact point lies on or just inside
// it). Boxes are kept in a grid on the ground plane, so a lookup costs the same in a big city.
class StaticColliders {
 public:
  void addBox(GameObject& owner, Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag);
  void addPlane(GameObject& owner, Vec3 normal, Vec3 point, std::string tag);
  void clear();

  // The object of the collider with `tag` nearest `point`, or none.
  GameObject* at(Vec3 point, const std::string& tag) const;

  static constexpr float kCell = 32;          // m, grid cell on the ground plane
  static constexpr int kMaxCellsPerBox = 64;  // bigger boxes (grounds) are always tested

 private:
  struct Shape {
    ObjectRef owner;
    std::string tag;
    bool plane = false;
    Vec3 center{};  // box centre, or a point of the plane
    Quat rotation{};
    Vec3 half{};  // box half extents, or the plane's normal
  };
  float distance(const Shape& s, Vec3 point) const;
  static long long cellKey(int x, int z);

  std::vector<Shape> shapes_;
  std::vector<int> unbounded_;  // planes and big boxes
  std::unordered_map<long long, std::vector<int>> cells_;
};

}  // namespace qb
