#pragma once

// The static scenery of a physics world: boxes grouped into chunks by place and size, planes and
// triangle meshes, with an exact segment test against them for the wheel rays.
//
// A box goes into the chunk of a grid whose cells are at least as big as the box (cells of 64 m,
// 128 m, 256 m ...), picked by the box's centre, so each chunk covers at most twice its cell and
// holds only nearby boxes: the broadphase culls far chunks and a car's contacts cost the same
// however big the city is. Chunks and their children keep insertion order.

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

class btBoxShape;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btCompoundShape;
class btTriangleMesh;
struct btDbvt;
struct btDbvtNode;

namespace qb::phys {

// Where a segment first meets static scenery.
struct StaticHit {
  float fraction = 1;  // 0 at the segment's start, 1 at its end
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // unit, facing the segment's start
  const btCollisionObject* object = nullptr;
  int child = -1;  // the box within a chunk, else -1
};

class StaticColliders {
 public:
  static constexpr float kCellSize = 64.0f;  // m, edge of the finest grid's cells

  StaticColliders(btCollisionWorld& world, float friction);
  ~StaticColliders();
  StaticColliders(const StaticColliders&) = delete;
  StaticColliders& operator=(const StaticColliders&) = delete;

  void addBox(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag);
  void addPlane(Vec3 normal, Vec3 point, std::string tag);
  void addMesh(std::span<const Vec3> vertices, std::span<const int> indices, Vec3 position,
               Quat rotation, std::string tag);

  int objectCount() const;  // Bullet objects holding the scenery
  // Builds the scenery's tree for queries now (else the first query after a change does).
  void prepare() const;
  // The tag of a static object (a chunk's child, or a plane or mesh); empty for anything else.
  std::string tagOf(const btCollisionObject* object, int child) const;

  // Closest static surface along from -> to. Boxes count from outside only (a segment that
  // starts inside a box does not meet it); planes and meshes from either side. Exact for boxes
  // and planes; ties go to the earlier inserted collider, so the answer never depends on the
  // order candidates are found in.
  std::optional<StaticHit> rayCast(const btVector3& from, const btVector3& to) const;

  // For several short segments in one place (a car's four wheels): the chunks and meshes whose
  // bounds touch the box lo..hi, gathered once, then each segment cast against only those (and
  // the planes). Same answers as rayCast for segments inside the box.
  void gather(const btVector3& lo, const btVector3& hi,
              std::vector<const btCollisionObject*>& near) const;
  std::optional<StaticHit> rayCast(const btVector3& from, const btVector3& to,
                                   std::span<const btCollisionObject* const> near) const;

 private:
  struct Chunk;
  struct Single;
  struct Segment;

  using CellKey = std::array<long long, 4>;  // grid level, then x, y, z cell

  void addObject(btCollisionObject& object, int kind, int index);
  void placeInTree(btCollisionObject& object, btDbvtNode*& leaf);
  void test(Segment& s, const btCollisionObject* object) const;
  void testChunk(Segment& s, const Chunk& chunk) const;
  void testSingle(Segment& s, const Single& single) const;

  btCollisionWorld& world_;
  float friction_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::map<CellKey, int> chunkOfCell_;
  std::vector<std::unique_ptr<Single>> singles_;
  std::vector<const Single*> planes_;  // unbounded: tested by every query, never in the tree
  // Bounds of every chunk and mesh, apart from the broadphase (which also holds the cars and
  // triggers and changes with them). Rebuilt balanced before the first query after a change.
  std::unique_ptr<btDbvt> tree_;
  mutable bool treeDirty_ = false;
  // Scratch for the tree walks (one thread, one query at a time): the scenery's and a chunk's.
  mutable btAlignedObjectArray<const btDbvtNode*> outerStack_;
  mutable btAlignedObjectArray<const btDbvtNode*> chunkStack_;
};

}  // namespace qb::phys
