#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Bounds on what one scene or prefab file may ask for, so that a bad or hostile file fails with
// a message instead of taking all memory or the whole stack.
struct SceneLimits {
  // Objects one build may make: a scene load, or one copy of a prefab while playing.
  std::size_t maxObjects = 200'000;
  // Objects inside each other (children, and prefabs inside prefabs or variants of variants).
  int maxDepth = 100;
  // Arrays and objects inside each other in one file's JSON; above twice maxDepth, as each
  // level of children takes two.
  std::size_t maxJsonDepth = 256;
  std::size_t maxFileBytes = std::size_t{16} << 20;
};

// What a check of an object's name sees: the name, the tag and the component types, the object's
// own with those of the prefab it is an instance of.
struct NamedObject {
  std::string_view name;
  std::string_view tag;
  std::vector<std::string_view> components;
  bool has(std::string_view type) const {
    for (auto c : components)
      if (c == type) return true;
    return false;
  }
};

// A check every object name in a scene or prefab file must pass (a pickup named like a
// saved-state key of the game, say); returns what is wrong with the name, or nothing.
using NameRule = std::function<std::optional<std::string>(const NamedObject& object)>;

}  // namespace qb
