#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/prefab.hpp"
#include "platform/engine/scene_desc.hpp"

namespace qb {

class ComponentRegistry;

// The scene and prefab files of the game, parsed on first use and kept.
//
// The folder holds index.json: {"first": "<scene name>", "scenes": {"<name>": "<file>", ...}},
// scene files, and prefabs/ with one prefab per file ("prefabs/cars/Car0.json" is "cars/Car0").
class SceneLibrary {
 public:
  SceneLibrary(std::filesystem::path dir, const ComponentRegistry& registry);

  const std::filesystem::path& dir() const { return dir_; }
  // The scene the game starts in.
  std::optional<std::string> firstScene(std::string& error);
  bool hasScene(std::string_view name, std::string& error);
  const SceneDesc* scene(std::string_view name, std::string& error);
  const PrefabDesc* prefab(std::string_view name, std::string& error);

 private:
  bool loadIndex(std::string& error);

  std::filesystem::path dir_;
  const ComponentRegistry& registry_;
  bool indexLoaded_ = false;
  std::string first_;
  std::map<std::string, std::string, std::less<>> sceneFiles_;
  std::map<std::string, std::unique_ptr<SceneDesc>, std::less<>> scenes_;
  std::map<std::string, std::unique_ptr<PrefabDesc>, std::less<>> prefabs_;
};

// Parses one object description (exposed for tests and tools). `where` names the file.
std::unique_ptr<ObjectDesc> parseObjectDesc(const nlohmann::json& j, const std::string& where,
                                            const std::string& parentPath,
                                            const ComponentRegistry& registry,
                                            SceneLibrary* prefabs, std::string& error);

}  // namespace qb
