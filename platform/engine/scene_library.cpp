/*
 * Finds scene and prefab files under one folder, parses them on request and keeps the results, so
 * later requests get the same pointer. Parsing a scene loads the index first, while a prefab's
 * path comes from its name alone. The parser is handed this library and can ask for prefabs while
 * a file is being parsed; the list of names in progress turns a loop between them into an error.
 * Failures are not cached, so the next request reads the file again.
 */
#include "platform/engine/scene_library.hpp"

#include <algorithm>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/object_parser.hpp"
#include "platform/engine/scene_json.hpp"

namespace qb {

namespace {

// A name below the prefab folder: no way out of it, nothing the file system reads otherwise.
bool isPrefabName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // Tests the text and not whole path parts, so "a..b" is refused like "../b", while "cars/red"
  // passes.
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos)
    return false;
  // Without the cast, bytes from 0x80 up, as in UTF-8 names, could be negative and count as
  // control characters.
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

SceneLibrary::SceneLibrary(std::filesystem::path dir, const ComponentRegistry& registry)
    : dir_(std::move(dir)), registry_(registry) {}

bool SceneLibrary::readJson(const std::filesystem::path& file, nlohmann::json& out,
                            std::string& error) const {
  return readSceneJson(file, {limits_.maxJsonDepth, limits_.maxFileBytes}, out, error);
}

// The flag is set last, so a failed load is tried again, and callers, which stop on false, do not
// use a half-filled table.
bool SceneLibrary::loadIndex(std::string& error) {
  if (indexLoaded_) return true;
  nlohmann::json j;
  auto file = dir_ / "index.json";
  if (!readJson(file, j, error)) return false;
  if (!j.is_object() || !j.contains("first") || !j["first"].is_string() || !j.contains("scenes") ||
      !j["scenes"].is_object()) {
    error = file.string() + ": expected {\"first\": name, \"scenes\": {name: file}}";
    return false;
  }
  for (auto& [name, f] : j["scenes"].items()) {
    if (!f.is_string()) {
      error = file.string() + ": scene '" + name + "': expected a file name";
      return false;
    }
    sceneFiles_[name] = f.get<std::string>();
  }
  first_ = j["first"].get<std::string>();
  if (!sceneFiles_.count(first_)) {
    error = file.string() + ": first scene '" + first_ + "' is not listed";
    return false;
  }
  indexLoaded_ = true;
  return true;
}

std::optional<std::string> SceneLibrary::firstScene(std::string& error) {
  if (!loadIndex(error)) return std::nullopt;
  return first_;
}

// False with `error` untouched means the scene is not listed; a failed index load gives false too,
// but fills `error`.
bool SceneLibrary::hasScene(std::string_view name, std::string& error) {
  if (!loadIndex(error)) return false;
  return sceneFiles_.find(name) != sceneFiles_.end();
}

const SceneDesc* SceneLibrary::scene(std::string_view name, std::string& error) {
  const SceneDesc* desc = parseScene(name, error);
  if (!desc) error = oneLineMessage(error);
  return desc;
}

const SceneDesc* SceneLibrary::parseScene(std::string_view name, std::string& error) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return it->second.get();
  if (!loadIndex(error)) return nullptr;
  auto fit = sceneFiles_.find(name);
  if (fit == sceneFiles_.end()) {
    error =
        "unknown scene '" + std::string(name) + "' (not in " + (dir_ / "index.json").string() + ")";
    return nullptr;
  }
  auto file = dir_ / fit->second;
  nlohmann::json j;
  if (!readJson(file, j, error)) return nullptr;
  const std::string where = file.string();
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    error = where + ": expected {\"objects\": [...]}";
    return nullptr;
  }
  for (auto& [k, v] : j.items())
    if (k != "objects") {
      error = where + ": unknown key '" + k + "'";
      return nullptr;
    }
  auto desc = std::make_unique<SceneDesc>();
  desc->name = std::string(name);
  desc->file = where;
  std::size_t described = 0;
  const ObjectParse parse{where, registry_, this, limits_, &nameRules_, &described};
  for (auto& o : j["objects"]) {
    auto obj = parseObjectDesc(o, parse, "", 1, error);
    if (!obj) return nullptr;
    desc->roots.push_back(std::move(obj));
  }
  // The roots are parsed one at a time, so they are compared here; the builder finds a file-level
  // reference by root name and takes the first match.
  if (!checkSiblingNames(desc->roots, where, "", error)) return nullptr;
  return (scenes_[std::string(name)] = std::move(desc)).get();
}

const PrefabDesc* SceneLibrary::prefab(std::string_view name, std::string& error, int depth) {
  if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second.get();
  // The chain starts at the earlier request for this name: with x, a, b in progress, asking for a
  // reports "a -> b -> a" and leaves out x.
  if (auto it = std::find(parsing_.begin(), parsing_.end(), name); it != parsing_.end()) {
    std::string chain;
    for (; it != parsing_.end(); ++it) chain += *it + " -> ";
    error = "prefab cycle: " + chain + std::string(name);
    return nullptr;
  }
  if (!isPrefabName(name)) {
    error = "bad prefab name '" + std::string(name) + "'";
    return nullptr;
  }
  // Bounds the recursion from file to file: with a limit of 3, a fourth prefab requested inside
  // three unfinished ones is refused.
  if (static_cast<int>(parsing_.size()) >= limits_.maxDepth) {
    error = "prefab '" + std::string(name) + "': prefabs nested deeper than " +
            std::to_string(limits_.maxDepth) + " levels";
    return nullptr;
  }
  auto file = dir_ / "prefabs" / (std::string(name) + ".json");
  nlohmann::json j;
  if (!readJson(file, j, error)) {
    error = "prefab '" + std::string(name) + "': " + error;
    return nullptr;
  }
  auto desc = std::make_unique<PrefabDesc>();
  desc->name = std::string(name);
  desc->file = file.string();
  parsing_.push_back(desc->name);
  std::size_t described = 0;
  desc->root = parseObjectDesc(j, {desc->file, registry_, this, limits_, &nameRules_, &described},
                               "", depth, error);
  // Removed when parsing failed as well, or a later request for this prefab would be taken for a
  // cycle.
  parsing_.pop_back();
  if (!desc->root) return nullptr;
  return (prefabs_[std::string(name)] = std::move(desc)).get();
}

// Parses without a library or name rules and with default limits; `where` goes in the place that
// holds the file path elsewhere.
std::unique_ptr<ObjectDesc> parseObjectDesc(const nlohmann::json& j, const std::string& where,
                                            const ComponentRegistry& registry, std::string& error) {
  return parseObjectDesc(j, {where, registry, nullptr, SceneLimits{}, nullptr}, "", 1, error);
}

}  // namespace qb
