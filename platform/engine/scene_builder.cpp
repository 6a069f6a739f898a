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

const PrefabDesc* SceneBuilder::prefab(std::string_view name, std::string& error) {
  const PrefabDesc* desc = runtime_.scenes().prefab(name, error);
  if (!desc) return nullptr;
  if (!desc->validated) {
    // Build it once without running it, so a bad template fails the scene that names it.
    desc->validated = true;
    SceneBuilder dry(runtime_, desc->file, true);
    std::vector<std::unique_ptr<GameObject>> scratch;
    if (auto e = dry.build({desc->root.get()}, scratch)) {
      desc->validated = false;
      error = *e;
      return nullptr;
    }
  }
  return desc;
}

GameObject* SceneBuilder::buildObject(const ObjectDesc& desc, GameObject* parent,
                                      const std::string& file, GameObject* scopeRoot,
                                      bool prefabRoot,
                                      std::vector<std::unique_ptr<GameObject>>& all) {
  if (error_) return nullptr;
  if (desc.prefab) {
    // The prefab's own tree, with its own file and references relative to its root; then what
    // the instance overrides, and extra children in the instance's scope.
    GameObject* obj =
        buildObject(*desc.prefab->root, parent, desc.prefab->file, nullptr, true, all);
    if (!obj) return nullptr;
    if (desc.hasName) obj->name_ = desc.name;
    if (desc.hasTag) obj->tag_ = desc.tag;
    if (desc.hasActive) obj->active_ = desc.active;
    if (desc.hasTransform) obj->transform_ = desc.transform;
    for (const auto& child : desc.children)
      if (!buildObject(*child, obj, file, scopeRoot, false, all)) return nullptr;
    return obj;
  }
  auto owned = std::make_unique<GameObject>(runtime_, desc.name);
  GameObject* obj = owned.get();
  all.push_back(std::move(owned));
  obj->tag_ = desc.tag;
  obj->active_ = desc.active;
  obj->transform_ = desc.transform;
  obj->parent_ = parent;
  if (parent) parent->children_.push_back(obj);
  GameObject* scope = prefabRoot ? obj : scopeRoot;
  for (const auto& cs : desc.components) {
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
  for (const auto& child : desc.children)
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

std::optional<std::string> SceneBuilder::build(const std::vector<const ObjectDesc*>& roots,
                                               std::vector<std::unique_ptr<GameObject>>& out) {
  std::vector<std::unique_ptr<GameObject>> all;
  for (const ObjectDesc* r : roots) {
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
