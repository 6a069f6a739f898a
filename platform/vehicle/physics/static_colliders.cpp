/*
 * Files static boxes, planes and triangle meshes as objects in a Bullet world and finds where
 * segments first meet them. Adding a collider gives its object a kind and an index, which later
 * lead a query from the bare object back to the chunk or single that owns it. Chunks and meshes
 * also enter a separate bounding-box tree, while planes go into a list that each query tests in
 * full. Both forms of rayCast feed their candidates to one Segment, which keeps the closest hit.
 * Queries are const but share scratch stacks and may rebuild the tree, so two must not run at
 * once.
 */
#include "platform/vehicle/physics/static_colliders.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cassert>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/vehicle/physics/bullet_convert.hpp"

namespace qb::phys {

namespace {

constexpr int kStaticMask = kGroupCar | kGroupDynamic | kGroupRay;
constexpr int kMaxLevel = 20;           // cells of 64 m up to about 67,000 km
constexpr float kMaxCoordinate = 1e9f;  // m; scenery beyond this is refused
// m the segment is widened by when culling with bounding boxes: Bullet rounds a box's bounds
// (its margin is taken off and put back), and the exact test decides anyway.
constexpr float kCullSlack = 0.01f;
const btVector3 kSlackMin(-kCullSlack, -kCullSlack, -kCullSlack);
const btVector3 kSlackMax(kCullSlack, kCullSlack, kCullSlack);

// Where the segment o + t·d (0 <= t <= 1) enters the box of half extents h around the origin,
// with the entry face's axis. A segment that starts inside or misses gives nothing.
bool entersBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, int& axis) {
  // Each axis gives the interval of t in which the segment lies between two opposite faces; the
  // box is the overlap, from the latest entry to the earliest exit. With h = (1, 1, 1), o = (-3,
  // 0, 0) and d = (4, 0, 0), x gives 0.5 to 1 and the other axes only pass their range check, so t
  // = 0.5 on axis 0.
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  axis = -1;
  for (int a = 0; a < 3; ++a) {
    // A segment parallel to these faces is between them for its whole length or not at all.
    // Dividing by zero here could give 0/0 for a start exactly on a face.
    if (d[a] == 0.0f) {
      if (o[a] < -h[a] || o[a] > h[a]) return false;
      continue;
    }
    float t0 = (-h[a] - o[a]) / d[a];
    float t1 = (h[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = a;
    }
    exit = std::min(exit, t1);
  }
  // The axis stays -1 if no direction component was usable. A negative entry means the start is
  // already past the entry face, so inside the box or beyond it; a start exactly on that face
  // still counts, with t = 0.
  if (axis < 0 || enter > exit || enter < 0.0f || enter > 1.0f) return false;
  t = enter;
  return true;
}

// Closest triangle of a mesh along a segment, in the mesh's own frame.
struct MeshRay : btTriangleRaycastCallback {
  // With flags 0 Bullet reports triangles from both sides and turns the normal towards the start
  // of the ray.
  MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
    normal = n;
    hit = true;
    // The returned fraction becomes the base class's new limit, so only closer triangles are
    // reported after this and the last normal stored belongs to the closest one.
    return fraction;
  }
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

}  // namespace

// The boxes of one grid cell, held as a single Bullet object. The compound's children and the
// three vectors share one child index, so every addition must append to all of them in the same
// order.
struct StaticColliders::Chunk {
  std::unique_ptr<btCompoundShape> shape;  // children placed in world coordinates
  // Stays at the identity transform, which is why the child transforms can be used as world
  // transforms.
  btCollisionObject object;
  btDbvtNode* leaf = nullptr;  // in the scenery's tree
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::vector<std::string> tags;  // per child
  // Per child, as given: Bullet's own copy loses a bit to the margin taken off and put back.
  std::vector<btVector3> halfExtents;
};

struct StaticColliders::Single {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;  // triangle data a mesh shape points into
  btCollisionObject object;
  btDbvtNode* leaf = nullptr;  // in the scenery's tree, unless a plane
  std::string tag;
  bool plane = false;
};

// One segment under test, and the closest hit found on it so far.
struct StaticColliders::Segment {
  // The ends must differ, since a zero delta has no direction to normalize; both rayCast forms
  // return before building such a segment.
  Segment(const btVector3& a, const btVector3& b) : from(a), to(b), delta(b - a) {
    btVector3 dir = delta.normalized();
    for (int i = 0; i < 3; ++i) {
      // A large finite number stands in for 1/0, so the slab tests never multiply zero by
      // infinity.
      inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      signs[i] = inverse[i] < 0.0f;
    }
    // The trees measure along the unit direction, so their limit is in metres, not a fraction: a
    // delta of (3, 0, 4) gives 5.
    length = dir.dot(delta);
  }

  // Keeps the closer hit; on a tie the earlier collider (chunks before planes and meshes, then
  // by index, then by child), whatever order the candidates came in.
  void offer(float t, const btVector3& normal, const btCollisionObject* o, int child) {
    if (best) {
      auto rank = [](const btCollisionObject* x, int c) {
        // Kind, then index, then child. The order between kinds follows the numeric values of the
        // kind constants.
        return std::tuple(x->getUserIndex(), x->getUserIndex2(), c);
      };
      if (t > best->fraction) return;
      if (t == best->fraction && rank(o, child) >= rank(best->object, best->child)) return;
    }
    StaticHit hit;
    hit.fraction = t;
    hit.point = from + delta * t;
    hit.normal = normal.normalized();
    hit.object = o;
    hit.child = child;
    best = hit;
  }

  btVector3 from, to, delta;
  btVector3 inverse{0, 0, 0};  // of the unit direction, for the trees' slab tests
  unsigned int signs[3] = {};
  float length = 0;
  std::optional<StaticHit> best;
};

StaticColliders::StaticColliders(btCollisionWorld& world, float friction)
    : world_(world), friction_(friction), tree_(std::make_unique<btDbvt>()) {}

// The world holds plain pointers to these objects, so they are taken out before the chunks and
// singles are freed. The world must therefore outlive this object.
StaticColliders::~StaticColliders() {
  for (auto& c : chunks_) world_.removeCollisionObject(&c->object);
  for (auto& s : singles_) world_.removeCollisionObject(&s->object);
}

// Inserts the object's bounds, or refreshes them if it already has a leaf. The leaf is passed by
// reference so that the new node is stored with its owner. The tree keeps the object's address,
// which stays valid as the vectors grow because each owner is allocated on its own.
void StaticColliders::placeInTree(btCollisionObject& object, btDbvtNode*& leaf) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  btDbvtVolume volume = btDbvtVolume::FromMM(lo + kSlackMin, hi + kSlackMax);
  if (leaf) {
    tree_->update(leaf, volume);
  } else {
    leaf = tree_->insert(volume, &object);
  }
  treeDirty_ = true;
}

// Shape, transform and any first child must be in place before this call, because the world
// computes the object's bounds as it is added. The index must be the owner's position in chunks_
// or singles_, as chosen by kind.
void StaticColliders::addObject(btCollisionObject& object, int kind, int index) {
  object.setUserIndex(kind);
  object.setUserIndex2(index);
  object.setFriction(friction_);
  // As Bullet files static bodies: its bounds are set when it is added or grows, not every step.
  object.setActivationState(ISLAND_SLEEPING);
  world_.addCollisionObject(&object, kGroupStatic, kStaticMask);
}

void StaticColliders::addBox(Vec3 center, Quat rotation, Vec3 halfExtents, std::string tag) {
  // Also keeps the cell numbers well within range: 1e9 m over 64 m cells is under 16 million.
  const bool finite = std::isfinite(center.x) && std::isfinite(center.y) &&
                      std::isfinite(center.z) && std::fabs(center.x) < kMaxCoordinate &&
                      std::fabs(center.y) < kMaxCoordinate && std::fabs(center.z) < kMaxCoordinate;
  assert(finite && "static box placed out of the world");
  if (!finite) return;
  const btTransform placement(toBt(rotation.normalized()), toBt(center));
  auto box = std::make_unique<btBoxShape>(toBt(halfExtents));
  btVector3 lo, hi;
  box->getAabb(placement, lo, hi);
  const btVector3 size = hi - lo;
  float cell = kCellSize;
  long long level = 0;
  // Size is taken from the world-aligned bounds, so rotation counts. A largest side of 150 m
  // passes 64 and 128 and stops at 256, level 2. Anything too big for the last level stays there.
  while (size[size.maxAxis()] > cell && level < kMaxLevel) {
    cell *= 2.0f;
    ++level;
  }
  // Rounds down rather than towards zero, so cells either side of the origin stay apart: with 64 m
  // cells, -10 falls in cell -1 and 10 in cell 0.
  auto index = [cell](float v) { return static_cast<long long>(std::floor(v / cell)); };
  const CellKey key{level, index(center.x), index(center.y), index(center.z)};
  // The size before the push below is the index a new chunk will get; for a known cell the stored
  // index is kept.
  auto [it, added] = chunkOfCell_.try_emplace(key, static_cast<int>(chunks_.size()));
  if (added) {
    auto chunk = std::make_unique<Chunk>();
    // The first argument turns on the compound's own tree of children, which testChunk walks.
    chunk->shape = std::make_unique<btCompoundShape>(true, 0);
    chunk->object.setCollisionShape(chunk->shape.get());
    chunks_.push_back(std::move(chunk));
  }
  Chunk& chunk = *chunks_[it->second];
  // The compound keeps only a pointer to the box; the chunk's list owns it.
  chunk.shape->addChildShape(placement, box.get());
  chunk.boxes.push_back(std::move(box));
  chunk.tags.push_back(std::move(tag));
  chunk.halfExtents.push_back(toBt(halfExtents));
  // A new chunk joins the world only now that it has a child to take bounds from. A known one has
  // grown, so its broadphase bounds are refreshed instead.
  if (added) {
    addObject(chunk.object, kObjectStaticCompound, it->second);
  } else {
    world_.updateSingleAabb(&chunk.object);
  }
  placeInTree(chunk.object, chunk.leaf);
}

void StaticColliders::addPlane(Vec3 normal, Vec3 point, std::string tag) {
  Vec3 n = normal.normalized();
  auto s = std::make_unique<Single>();
  // The constant is the plane's distance from the origin along n: a normal of (0, 1, 0) through
  // (5, 2, 0) gives 2.
  s->shape = std::make_unique<btStaticPlaneShape>(toBt(n), dot(n, point));
  s->object.setCollisionShape(s->shape.get());
  s->tag = std::move(tag);
  s->plane = true;
  planes_.push_back(s.get());
  singles_.push_back(std::move(s));
  addObject(singles_.back()->object, kObjectStaticSingle, static_cast<int>(singles_.size()) - 1);
}

void StaticColliders::addMesh(std::span<const Vec3> vertices, std::span<const int> indices,
                              Vec3 position, Quat rotation, std::string tag) {
  auto mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices.size());
  // One or two indices left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    assert(a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count &&
           "mesh index out of range");
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // The corners are copied, so the caller's spans need not outlive this call. They stay in the
    // mesh's own frame; the object's transform places them.
    mesh->addTriangle(toBt(vertices[a]), toBt(vertices[b]), toBt(vertices[c]));
  }
  // Without a valid triangle nothing is added, not even an empty object.
  if (mesh->getNumTriangles() == 0) return;
  auto s = std::make_unique<Single>();
  s->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  s->mesh = std::move(mesh);
  s->object.setCollisionShape(s->shape.get());
  s->object.setWorldTransform(btTransform(toBt(rotation.normalized()), toBt(position)));
  s->tag = std::move(tag);
  singles_.push_back(std::move(s));
  Single& added = *singles_.back();
  addObject(added.object, kObjectStaticSingle, static_cast<int>(singles_.size()) - 1);
  placeInTree(added.object, added.leaf);
}

int StaticColliders::objectCount() const {
  return static_cast<int>(chunks_.size() + singles_.size());
}

std::string StaticColliders::tagOf(const btCollisionObject* object, int child) const {
  // Both indices are checked because the object may come from elsewhere in the world; the child
  // matters only for chunks.
  const int index = object->getUserIndex2();
  if (object->getUserIndex() == kObjectStaticCompound && index >= 0 &&
      index < static_cast<int>(chunks_.size())) {
    const Chunk& c = *chunks_[index];
    return child >= 0 && child < static_cast<int>(c.tags.size()) ? c.tags[child] : std::string();
  }
  if (object->getUserIndex() == kObjectStaticSingle && index >= 0 &&
      index < static_cast<int>(singles_.size()))
    return singles_[index]->tag;
  return {};
}

// Does no range checks, so the object must be one that this instance filed in its tree.
void StaticColliders::test(Segment& s, const btCollisionObject* object) const {
  const int index = object->getUserIndex2();
  if (object->getUserIndex() == kObjectStaticCompound) {
    testChunk(s, *chunks_[index]);
  } else {
    testSingle(s, *singles_[index]);
  }
}

void StaticColliders::testChunk(Segment& s, const Chunk& chunk) const {
  struct Leaves : btDbvt::ICollide {
    Leaves(const StaticColliders::Chunk& c, Segment& r) : chunk(c), segment(r) {}
    void Process(const btDbvtNode* leaf) override {
      const int i = leaf->dataAsInt;
      const btTransform& t = chunk.shape->getChildTransform(i);
      const btVector3 o = t.invXform(segment.from);
      // A direction is only rotated, and the transpose undoes a rotation. Its length is kept, so
      // the result is still a fraction of the whole segment.
      const btVector3 d = t.getBasis().transpose() * segment.delta;
      float at = 0;
      int axis = 0;
      if (!entersBox(o, d, chunk.halfExtents[i], at, axis)) return;
      btVector3 local(0, 0, 0);
      // The face entered looks against the motion: moving towards +x, the segment comes in through
      // the -x face.
      local[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
      segment.offer(at, t.getBasis() * local, &chunk.object, i);
    }
    const StaticColliders::Chunk& chunk;
    Segment& segment;
  } leaves(chunk, s);
  // The chunk's frame is the world's, so its tree holds world boxes.
  const btDbvt* tree = chunk.shape->getDynamicAabbTree();
  // Runs inside the walk of the scenery's tree, which is still using outerStack_, so it needs a
  // stack of its own.
  tree->rayTestInternal(tree->m_root, s.from, s.to, s.inverse, s.signs, s.length, kSlackMin,
                        kSlackMax, chunkStack_, leaves);
}

void StaticColliders::testSingle(Segment& s, const Single& single) const {
  const btTransform& t = single.object.getWorldTransform();
  const btVector3 from = t.invXform(s.from);
  const btVector3 to = t.invXform(s.to);
  if (single.plane) {
    const auto& plane = static_cast<const btStaticPlaneShape&>(*single.shape);
    const btVector3& n = plane.getPlaneNormal();
    const float d0 = n.dot(from) - plane.getPlaneConstant();
    const float d1 = n.dot(to) - plane.getPlaneConstant();
    // An end lying exactly on the plane makes the product zero and gives no hit.
    if (!(d0 * d1 < 0.0f)) return;  // both ends on one side (or not a number)
    // Signed distances of 3 and -1 cross at 3 / (3 + 1) = 0.75. The normal is flipped if the start
    // is behind the plane.
    s.offer(d0 / (d0 - d1), t.getBasis() * (d0 > 0.0f ? n : -n), &single.object, -1);
    return;
  }
  MeshRay ray(from, to);
  static_cast<btBvhTriangleMeshShape&>(*single.shape).performRaycast(&ray, from, to);
  if (ray.hit) s.offer(ray.m_hitFraction, t.getBasis() * ray.normal, &single.object, -1);
}

void StaticColliders::prepare() const {
  if (treeDirty_) {
    // The rebuild replaces the inner nodes but keeps the leaves, so the leaf pointers held by
    // chunks and meshes remain valid.
    tree_->optimizeTopDown();
    treeDirty_ = false;
  }
}

std::optional<StaticHit> StaticColliders::rayCast(const btVector3& from,
                                                  const btVector3& to) const {
  if ((to - from).length2() == 0.0f) return std::nullopt;
  prepare();
  Segment s(from, to);
  for (const Single* plane : planes_) testSingle(s, *plane);
  struct Leaves : btDbvt::ICollide {
    Leaves(const StaticColliders& c, Segment& r) : self(c), segment(r) {}
    void Process(const btDbvtNode* leaf) override {
      self.test(segment, static_cast<const btCollisionObject*>(leaf->data));
    }
    const StaticColliders& self;
    Segment& segment;
  } leaves(*this, s);
  tree_->rayTestInternal(tree_->m_root, from, to, s.inverse, s.signs, s.length, kSlackMin,
                         kSlackMax, outerStack_, leaves);
  return s.best;
}

void StaticColliders::gather(const btVector3& lo, const btVector3& hi,
                             std::vector<const btCollisionObject*>& near) const {
  // The list is replaced, not extended. It holds no planes, and colliders added later are absent
  // until the next gather.
  near.clear();
  prepare();
  struct Leaves : btDbvt::ICollide {
    explicit Leaves(std::vector<const btCollisionObject*>& n) : out(n) {}
    void Process(const btDbvtNode* leaf) override {
      out.push_back(static_cast<const btCollisionObject*>(leaf->data));
    }
    std::vector<const btCollisionObject*>& out;
  } leaves(near);
  tree_->collideTVNoStackAlloc(tree_->m_root, btDbvtVolume::FromMM(lo, hi), outerStack_, leaves);
}

std::optional<StaticHit> StaticColliders::rayCast(
    const btVector3& from, const btVector3& to,
    std::span<const btCollisionObject* const> near) const {
  if ((to - from).length2() == 0.0f) return std::nullopt;
  Segment s(from, to);
  // The scenery's tree is not walked here, so it need not be prepared; planes are tested because
  // gather leaves them out.
  for (const Single* plane : planes_) testSingle(s, *plane);
  for (const btCollisionObject* object : near) test(s, object);
  return s.best;
}

}  // namespace qb::phys
