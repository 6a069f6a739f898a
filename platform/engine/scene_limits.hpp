#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// A check every object name in a scene or prefab file must pass (a name the game also uses as a
// saved-state key, say); returns what is wrong with the name, or nothing.
using NameRule = std::function<std::optional<std::string>(std::string_view name)>;

}  // namespace qb
