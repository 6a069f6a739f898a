#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/scene_desc.hpp"
#include "platform/engine/scene_limits.hpp"

namespace qb {

class ComponentRegistry;
class SceneLibrary;

// What parsing an object description needs besides the JSON.
struct ObjectParse {
  std::string where;  // the file, for messages
  const ComponentRegistry& registry;
  SceneLibrary* prefabs = nullptr;  // where "prefab" names are found; null: none allowed
  SceneLimits limits;
  const std::vector<NameRule>* nameRules = nullptr;
  // Objects described so far in the file; more than limits.maxObjects is an error before any
  // is built. Null: not counted.
  std::size_t* described = nullptr;
};

// Parses one object description of a scene or prefab file. `parentPath` and `depth` place it
// in its file, for messages and the depth limit. Null with a one-line `error` naming the file,
// the object and the field.
std::unique_ptr<ObjectDesc> parseObjectDesc(const nlohmann::json& j, const ObjectParse& parse,
                                            const std::string& parentPath, int depth,
                                            std::string& error);

// Parses the changes of a PrefabPatch: an instance description without "prefab" and "name".
std::unique_ptr<ObjectDesc> parsePatchDesc(const nlohmann::json& j, const ObjectParse& parse,
                                           const std::string& objectPath, std::string& error);

// Checks that no two of `objects` share a name; `where` and `parentPath` place them.
bool checkSiblingNames(const std::vector<std::unique_ptr<ObjectDesc>>& objects,
                       const std::string& where, const std::string& parentPath, std::string& error);

}  // namespace qb
