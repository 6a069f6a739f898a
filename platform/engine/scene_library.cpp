#include "platform/engine/scene_library.hpp"

#include <fstream>
#include <sstream>

#include "platform/engine/component_registry.hpp"

namespace qb {

namespace {

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = file.string() + ": invalid JSON: " + e.what();
    return false;
  }
  return true;
}

std::optional<std::string> readVec(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return "expected an array of 3 numbers";
  for (auto& v : j)
    if (!v.is_number()) return "expected an array of 3 numbers";
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return std::nullopt;
}

}  // namespace

SceneLibrary::SceneLibrary(std::filesystem::path dir, const ComponentRegistry& registry)
    : dir_(std::move(dir)), registry_(registry) {}

bool SceneLibrary::loadIndex(std::string& error) {
  if (indexLoaded_) return true;
  nlohmann::json j;
  auto file = dir_ / "index.json";
  if (!readJsonFile(file, j, error)) return false;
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

bool SceneLibrary::hasScene(std::string_view name, std::string& error) {
  if (!loadIndex(error)) return false;
  return sceneFiles_.find(name) != sceneFiles_.end();
}

const SceneDesc* SceneLibrary::scene(std::string_view name, std::string& error) {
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
  if (!readJsonFile(file, j, error)) return nullptr;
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
  for (auto& o : j["objects"]) {
    auto obj = parseObjectDesc(o, where, "", registry_, this, error);
    if (!obj) return nullptr;
    desc->roots.push_back(std::move(obj));
  }
  return (scenes_[std::string(name)] = std::move(desc)).get();
}

const PrefabDesc* SceneLibrary::prefab(std::string_view name, std::string& error) {
  if (auto it = prefabs_.find(name); it != prefabs_.end()) {
    if (!it->second) error = "prefab '" + std::string(name) + "' refers to itself";
    return it->second.get();
  }
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    error = "bad prefab name '" + std::string(name) + "'";
    return nullptr;
  }
  auto file = dir_ / "prefabs" / (std::string(name) + ".json");
  nlohmann::json j;
  if (!readJsonFile(file, j, error)) {
    error = "prefab '" + std::string(name) + "': " + error;
    return nullptr;
  }
  prefabs_[std::string(name)] = nullptr;  // guards against a prefab that contains itself
  auto desc = std::make_unique<PrefabDesc>();
  desc->name = std::string(name);
  desc->file = file.string();
  desc->root = parseObjectDesc(j, desc->file, "", registry_, this, error);
  if (!desc->root) {
    prefabs_.erase(std::string(name));
    return nullptr;
  }
  return (prefabs_[std::string(name)] = std::move(desc)).get();
}

std::unique_ptr<ObjectDesc> parseObjectDesc(const nlohmann::json& j, const std::string& where,
                                            const std::string& parentPath,
                                            const ComponentRegistry& registry,
                                            SceneLibrary* prefabs, std::string& error) {
  auto desc = std::make_unique<ObjectDesc>();
  std::string path = parentPath;
  auto fail = [&](const std::string& field, const std::string& what) {
    error = where + ": object '" + (path.empty() ? "?" : path) + "'" +
            (field.empty() ? "" : ": field '" + field + "'") + ": " + what;
    return nullptr;
  };
  if (!j.is_object()) return fail("", "expected an object description");
  if (j.contains("name")) {
    if (!j["name"].is_string()) return fail("name", "expected a string");
    desc->name = j["name"].get<std::string>();
    desc->hasName = true;
  }
  path = parentPath.empty() ? desc->name : parentPath + "/" + desc->name;
  if (j.contains("prefab")) {
    if (!j["prefab"].is_string()) return fail("prefab", "expected a prefab name");
    if (!prefabs) return fail("prefab", "prefabs are not available here");
    std::string perr;
    desc->prefab = prefabs->prefab(j["prefab"].get<std::string>(), perr);
    if (!desc->prefab) return fail("prefab", perr);
    if (!desc->hasName) {
      desc->name = desc->prefab->root->name;
      path = parentPath.empty() ? desc->name : parentPath + "/" + desc->name;
    }
  } else if (!desc->hasName) {
    return fail("name", "missing");
  }
  for (auto& [key, v] : j.items()) {
    if (key == "name" || key == "prefab") continue;
    if (key == "tag") {
      if (!v.is_string()) return fail(key, "expected a string");
      desc->tag = v.get<std::string>();
      desc->hasTag = true;
    } else if (key == "active") {
      if (!v.is_boolean()) return fail(key, "expected true or false");
      desc->active = v.get<bool>();
      desc->hasActive = true;
    } else if (key == "position") {
      if (auto e = readVec(v, desc->transform.position)) return fail(key, *e);
      desc->hasTransform = true;
    } else if (key == "rotation") {
      Vec3 euler;
      if (auto e = readVec(v, euler)) return fail(key, *e + " (Euler angles in degrees)");
      desc->transform.rotation = Quat::fromEulerDegrees(euler);
      desc->hasTransform = true;
    } else if (key == "scale") {
      if (auto e = readVec(v, desc->transform.scale)) return fail(key, *e);
      desc->hasTransform = true;
    } else if (key == "components") {
      if (desc->prefab) return fail(key, "a prefab instance takes its components from the prefab");
      if (!v.is_array()) return fail(key, "expected an array");
      for (auto& c : v) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail(key, "each component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = registry.find(typeName);
        if (!type) return fail(key, "unknown component type '" + typeName + "'");
        ComponentDesc cs;
        cs.type = type;
        for (auto& [fk, fv] : c.items()) {
          if (fk == "type") continue;
          if (!type->findField(fk))
            return fail(typeName + "." + fk, "unknown field of " + typeName);
          cs.fields[fk] = fv;
        }
        desc->components.push_back(std::move(cs));
      }
    } else if (key == "children") {
      if (!v.is_array()) return fail(key, "expected an array");
      for (auto& c : v) {
        auto child = parseObjectDesc(c, where, path, registry, prefabs, error);
        if (!child) return nullptr;
        desc->children.push_back(std::move(child));
      }
    } else {
      return fail(key, "unknown key");
    }
  }
  return desc;
}

}  // namespace qb
