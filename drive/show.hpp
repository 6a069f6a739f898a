#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/game_object.hpp"

namespace qb {

// Shows or hides an object a field refers to; a missing reference is left alone.
inline void setShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->setActive(shown);
}

// Shows or hides the object of a referenced component (a label, a canvas).
template <class T>
void setShown(const ComponentRef<T>& ref, bool shown) {
  if (T* c = ref.get()) c->object().setActive(shown);
}

}  // namespace qb
