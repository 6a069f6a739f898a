#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/prefab.hpp"
#include "platform/engine/scene_desc.hpp"
#include "platform/engine/scene_limits.hpp"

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
  // `depth`: how deep in its tree the object that names the prefab lies (for the depth limit).
  const PrefabDesc* prefab(std::string_view name, std::string& error, int depth = 1);

  const SceneLimits& limits() const { return limits_; }
  // Applies to files parsed from now on and to every build.
  void setLimits(const SceneLimits& limits) { limits_ = limits; }
  // Every object name of files parsed from now on must pass `rule`.
  void addNameRule(NameRule rule) { nameRules_.push_back(std::move(rule)); }
  const std::vector<NameRule>& nameRules() const { return nameRules_; }
  const ComponentRegistry& registry() const { return registry_; }

 private:
  bool loadIndex(std::string& error);
  const SceneDesc* parseScene(std::string_view name, std::string& error);
  bool readJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) const;

  std::filesystem::path dir_;
  const ComponentRegistry& registry_;
  SceneLimits limits_;
  std::vector<NameRule> nameRules_;
  bool indexLoaded_ = false;
  std::string first_;
  std::map<std::string, std::string, std::less<>> sceneFiles_;
  std::map<std::string, std::unique_ptr<SceneDesc>, std::less<>> scenes_;
  std::map<std::string, std::unique_ptr<PrefabDesc>, std::less<>> prefabs_;
  std::vector<std::string> parsing_;  // prefabs being parsed, outermost first
};

// Parses one object description without prefabs (for tests and tools). `where` names the file.
std::unique_ptr<ObjectDesc> parseObjectDesc(const nlohmann::json& j, const std::string& where,
                                            const ComponentRegistry& registry, std::string& error);

}  // namespace qb
