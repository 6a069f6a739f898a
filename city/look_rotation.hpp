#pragma once

#include "platform/core/math.hpp"

namespace qb {

// The rotation whose forward axis (+z) points along `forward` and whose up axis leans towards
// `up`. A forward of zero length gives no rotation; a forward along `up` keeps +x as the right.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

}  // namespace qb
