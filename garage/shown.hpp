#pragma once

#include "drive/show.hpp"

namespace qb {

// Visible in the hierarchy: the object and all its parents shown. A missing one is not.
inline bool visible(const ObjectRef& ref) {
  const GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

}  // namespace qb
