#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/game_object.hpp"

namespace qb {

struct ComponentType;
struct PrefabDesc;

// A component as a scene file describes it: its type and the field values still as JSON.
struct ComponentDesc {
  const ComponentType* type = nullptr;
  nlohmann::json fields = nlohmann::json::object();
};

// An object as a scene or prefab file describes it.
struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Transform transform;
  std::vector<ComponentDesc> components;
  std::vector<std::unique_ptr<ObjectDesc>> children;
  // When set, the object is an instance of this prefab: its tree, with the name, tag, active
  // flag and transform given here.
  const PrefabDesc* prefab = nullptr;
  bool hasName = false, hasTag = false, hasActive = false, hasTransform = false;
};

struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<std::unique_ptr<ObjectDesc>> roots;
};

}  // namespace qb
