#pragma once

// Finding objects and components of a running scene by their path from a root ("HUD/Bonus_Text"),
// shown or hidden, for the test hosts of every subsystem.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine/game_object.hpp"
#include "platform/engine/runtime.hpp"

namespace qb::test {

inline GameObject* objectAt(const Runtime& runtime, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* root : runtime.roots()) {
    if (root->name() != head || root->destroyed()) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* o = root->findDescendant(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

// The object's own shown flag; a missing object fails the test.
inline bool shownAt(const Runtime& runtime, std::string_view path) {
  GameObject* o = objectAt(runtime, path);
  EXPECT_NE(o, nullptr) << path;
  return o && o->activeSelf();
}

// The component, or null (failing the test) when the path has none.
template <class T>
T* componentPtrAt(const Runtime& runtime, std::string_view path) {
  GameObject* o = objectAt(runtime, path);
  T* c = o ? o->getComponent<T>() : nullptr;
  if (!c) ADD_FAILURE() << "no such component at " << path;
  return c;
}

template <class T>
T& componentAt(const Runtime& runtime, std::string_view path) {
  return *componentPtrAt<T>(runtime, path);
}

}  // namespace qb::test
