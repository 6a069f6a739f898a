#include "platform/engine/scene_builder.hpp"

#include "platform/engine/component_registry.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_library.hpp"

namespace qb {

SceneBuilder::SceneBuilder(Runtime& runtime, std::string file, bool prefabFile)
    : runtime_(runtime), file_(std::move(file)), prefabFile_(prefabFile) {}

void SceneBuilder::deferReference(std::string path, Resolve resolve) {
  pending_.push_back(
      {std::move(path), std::move(resolve), curObject_, curField_, curFile_, curScope_});
}

const PrefabSpec* SceneBuilder::prefab(std::string_view name, std::string& error) {
  const PrefabSpec* spec = runtime_.scenes().prefab(name, error);
  if (!spec) return nullptr;
  if (!spec->validated) {
    // Build it once without running it, so a bad template fails the scene that names it.
    spec->validated = true;
    SceneBuilder dry(runtime_, spec->file, true);
    std::vector<std::unique_ptr<GameObject>> scratch;
    if (auto e = dry.build({spec->root.get()}, scratch)) {
      spec->validated = false;
      error = *e;
      return nullptr;
    }
  }
  return spec;
}

GameObject* SceneBuilder::buildObject(const ObjectSpec& spec, GameObject* parent,
                                      const std::string& file, GameObject* scopeRoot,
                                      bool prefabRoot,
                                      std::vector<std::unique_ptr<GameObject>>& all) {
  if (error_) return nullptr;
  if (spec.prefab) {
    // The prefab's own tree, with its own file and references relative to its root; then what
    // the instance overrides, and extra children in the instance's scope.
    GameObject* obj =
        buildObject(*spec.prefab->root, parent, spec.prefab->file, nullptr, true, all);
    if (!obj) return nullptr;
    if (spec.hasName) obj->name_ = spec.name;
    if (spec.hasTag) obj->tag_ = spec.tag;
    if (spec.hasActive) obj->active_ = spec.active;
    if (spec.hasTransform) obj->transform_ = spec.transform;
    for (const auto& child : spec.children)
      if (!buildObject(*child, obj, file, scopeRoot, false, all)) return nullptr;
    return obj;
  }
  auto owned = std::make_unique<GameObject>(runtime_, spec.name);
  GameObject* obj = owned.get();
  all.push_back(std::move(owned));
  obj->tag_ = spec.tag;
  obj->active_ = spec.active;
  obj->transform_ = spec.transform;
  obj->parent_ = parent;
  if (parent) parent->children_.push_back(obj);
  GameObject* scope = prefabRoot ? obj : scopeRoot;
  for (const auto& cs : spec.components) {
    Component& c = runtime_.attach(*obj, *cs.type, cs.type->create());
    for (auto& [fname, value] : cs.fields.items()) {
      curFile_ = file;
      curScope_ = scope;
      curObject_ = obj->path();
      curField_ = cs.type->name + "." + fname;
      if (auto e = cs.type->findField(fname)->apply(c, value, *this)) {
        error_ = file + ": object '" + obj->path() + "': field '" + curField_ + "': " + *e;
        return nullptr;
      }
    }
  }
  for (const auto& child : spec.children)
    if (!buildObject(*child, obj, file, scope, false, all)) return nullptr;
  return obj;
}

GameObject* SceneBuilder::resolvePath(const std::string& path, GameObject* scopeRoot) const {
  if (scopeRoot) {
    if (path == "." || path.empty()) return scopeRoot;
    return scopeRoot->findDescendant(path);
  }
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto* r : fileRoots_)
    if (r->name() == head)
      return slash == std::string::npos ? r : r->findDescendant(path.substr(slash + 1));
  return nullptr;
}

std::optional<std::string> SceneBuilder::build(const std::vector<const ObjectSpec*>& roots,
                                               std::vector<std::unique_ptr<GameObject>>& out) {
  std::vector<std::unique_ptr<GameObject>> all;
  for (const ObjectSpec* r : roots) {
    GameObject* obj = buildObject(*r, nullptr, file_, nullptr, prefabFile_, all);
    if (!obj) break;
    fileRoots_.push_back(obj);
  }
  if (!error_) {
    for (auto& p : pending_) {
      GameObject* target = resolvePath(p.path, p.scopeRoot);
      if (!target) {
        error_ = p.file + ": object '" + p.objectPath + "': field '" + p.field +
                 "': dangling reference '" + p.path + "'";
        break;
      }
      if (auto e = p.resolve(*target)) {
        error_ = p.file + ": object '" + p.objectPath + "': field '" + p.field + "': " + *e;
        break;
      }
    }
  }
  if (error_) return error_;
  out = std::move(all);
  return std::nullopt;
}

}  // namespace qb
