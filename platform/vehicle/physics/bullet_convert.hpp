#pragma once

// Conversions between the game's math types and Bullet's. Internal to the vehicle physics.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/core/math.hpp"

namespace qb::phys {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toQb(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQb(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Collision groups. Wheel rays use their own group so triggers and cars never stop them.
enum CollisionGroup : int {
  kGroupStatic = 1 << 0,
  kGroupCar = 1 << 1,
  kGroupDynamic = 1 << 2,
  kGroupTrigger = 1 << 3,
  kGroupRay = 1 << 4,
};

// What a Bullet collision object stands for: stored in its user index, the id in user index 2.
enum ObjectKind : int {
  kObjectStaticCompound = 1,
  kObjectStaticSingle = 2,
  kObjectCar = 3,
  kObjectDynamic = 4,
  kObjectTrigger = 5,
};

}  // namespace qb::phys
