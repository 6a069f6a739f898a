/*
 * Turns parsed descriptions into linked objects by walking them depth first: an object gets its
 * properties, then its components, then its children. An object that names a prefab goes through
 * buildInstance, which runs the same walk on the prefab's tree and carries the instance's changes
 * along as layers. References are queued while fields are applied and looked up after the walk, so
 * one may point at an object built later. Failures travel up as null or false, and the first
 * recorded message is kept. The queue, roots and object count are not reset, so a builder serves
 * one build.
 */
#include "platform/engine/scene_builder.hpp"

#include <algorithm>
#include <map>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/object_parser.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/scene_json.hpp"
#include "platform/engine/scene_library.hpp"

namespace qb {

namespace {

std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// "prefab cycle: a -> b -> a" for a prefab found again among those being built.
std::string cycleText(std::vector<const PrefabDesc*>::const_iterator from,
                      std::vector<const PrefabDesc*>::const_iterator end, const PrefabDesc& again) {
  std::string chain;
  for (; from != end; ++from) chain += (*from)->name + " -> ";
  return "prefab cycle: " + chain + again.name;
}

// Unset properties leave the target alone, so calling this from the innermost source to the
// outermost layers them: a base position survives a variant that sets just the scale.
void applyProps(const ObjectProps& p, Transform& t, std::string& tag, bool& active) {
  if (p.tag) tag = *p.tag;
  if (p.active) active = *p.active;
  if (p.position) t.position = *p.position;
  if (p.rotation) t.rotation = *p.rotation;
  if (p.scale) t.scale = *p.scale;
}

}  // namespace

SceneBuilder::SceneBuilder(Runtime& runtime, std::string file, bool prefabFile)
    : runtime_(runtime), file_(std::move(file)), prefabFile_(prefabFile) {}

const SceneLimits& SceneBuilder::limits() const { return runtime_.scenes().limits(); }

std::string SceneBuilder::budgetText() const {
  return "more than " + std::to_string(limits().maxObjects) +
         " objects, the most one load may build";
}

void SceneBuilder::deferReference(std::string path, Resolve resolve) {
  pending_.push_back(
      {std::move(path), std::move(resolve), curObject_, curField_, curFile_, curScope_});
}

const PrefabDesc* SceneBuilder::prefab(std::string_view name, std::string& error) {
  const PrefabDesc* desc = runtime_.scenes().prefab(name, error);
  if (!desc) return nullptr;
  if (auto it = std::find(building_.begin(), building_.end(), desc); it != building_.end()) {
    // Copying it would copy the prefab being built again, without end.
    error = cycleText(it, building_.cend(), *desc);
    return nullptr;
  }
  if (!desc->validated) {
    // Build it once without running it, so a bad template fails the scene that names it.
    SceneBuilder dry(runtime_, desc->file, true);
    // Starting from this build's stack lets the dry build report a template that leads back to a
    // prefab under construction here as a cycle.
    dry.building_ = building_;
    dry.ownStart_ = building_.size();
    dry.building_.push_back(desc);
    std::vector<std::unique_ptr<GameObject>> scratch;
    if (auto e = dry.build({desc->root.get()}, scratch)) {
      error = *e;
      return nullptr;
    }
    // Set after a successful dry build, so a good prefab is checked once and a failing one again
    // at the next request.
    desc->validated = true;
  }
  return desc;
}

std::shared_ptr<const ObjectDesc> SceneBuilder::parsePatch(const nlohmann::json& j,
                                                           std::string& error) {
  SceneLibrary& library = runtime_.scenes();
  // No file or object in the message: the field's own error line names them.
  const ObjectParse parse{"", library.registry(), &library, library.limits(), &library.nameRules()};
  return parsePatchDesc(j, parse, "", error);
}

// Returns false in every case so that callers can return its result directly. A message already
// recorded stays, which keeps the first cause while outer levels unwind. With file a.json, object
// Car/Wheel and field Probe.id the text starts "a.json: object 'Car/Wheel': field 'Probe.id': ";
// an empty field drops that part.
bool SceneBuilder::fail(const std::string& file, const std::string& objectPath,
                        const std::string& field, const std::string& what) {
  if (!error_)
    error_ = file + ": object '" + objectPath + "'" +
             (field.empty() ? "" : ": field '" + field + "'") + ": " + what;
  return false;
}

bool SceneBuilder::applyField(Component& c, const std::string& name, const nlohmann::json& value,
                              const std::string& file, GameObject* scope, GameObject& obj) {
  // Recorded before apply, because reading the value can call back into this builder, where
  // deferReference and file() use them. File and scope are those of the value's source, not of the
  // object: a reference in an override is looked up relative to where the override is written.
  curFile_ = file;
  curScope_ = scope;
  curObject_ = obj.path();
  curField_ = c.type().name + "." + name;
  const FieldInfo* info = c.type().findField(name);
  if (!info) return fail(file, curObject_, curField_, "unknown field of " + c.type().name);
  if (auto e = info->apply(c, value, *this)) return fail(file, curObject_, curField_, *e);
  return true;
}

// With no layers the fields are applied straight from the description. Otherwise they are merged
// before the check for missing ones, so a required field the prefab leaves out may be filled by an
// override.
bool SceneBuilder::attachComponent(GameObject& obj, const ComponentDesc& cs,
                                   const std::string& file, GameObject* scope,
                                   const Layers& layers) {
  Component& c = runtime_.attach(obj, *cs.type, cs.type->create());
  auto missing = [&](auto&& isSet) {
    for (const FieldInfo& f : cs.type->fields)
      if (f.required && !isSet(f.name)) {
        fail(file, obj.path(), cs.type->name + "." + f.name, "missing: " + f.expected);
        return true;
      }
    return false;
  };
  if (layers.empty()) {
    if (missing([&](const std::string& n) { return cs.fields.contains(n); })) return false;
    for (auto& [name, value] : cs.fields.items())
      if (!applyField(c, name, value, file, scope, obj)) return false;
    return true;
  }
  // Each field once, with the value of the outermost variant that sets it.
  struct Source {
    const nlohmann::json* value;
    const std::string* file;
    GameObject* scope;
  };
  // Later layers overwrite earlier ones, and file and scope move with the value: a prefab's speed
  // 1, an inner override 2 and an outer 3 leave 3, with errors and references tied to the outer
  // source. The pointers lead into the descriptions, which must outlive this call.
  std::map<std::string, Source, std::less<>> fields;
  for (auto& [name, value] : cs.fields.items()) fields[name] = {&value, &file, scope};
  // The component attached above is counted too, so 2 means an earlier one of this type exists.
  // Overrides name a component by type alone, so the second one stops the build if an override
  // targets it.
  const bool another = std::count_if(obj.components_.begin(), obj.components_.end(),
                                     [&](auto& other) { return &other->type() == cs.type; }) > 1;
  for (const Layer& layer : layers) {
    const auto& overrides = layer.variant->desc->overrides;
    for (std::size_t i = 0; i < overrides.size(); ++i) {
      const OverrideDesc& o = overrides[i];
      if (o.type != cs.type || o.child != layer.path) continue;
      if (another)
        return fail(*layer.variant->file, obj.path(), cs.type->name,
                    "an override cannot tell this object's " + cs.type->name + " components apart");
      layer.variant->overrideUsed[i] = 1;
      for (auto& [name, value] : o.fields.items())
        fields[name] = {&value, layer.variant->file, layer.variant->scope};
    }
  }
  if (missing([&](const std::string& n) { return fields.count(n) > 0; })) return false;
  for (auto& [name, src] : fields)
    if (!applyField(c, name, *src.value, *src.file, src.scope, obj)) return false;
  return true;
}

bool SceneBuilder::buildChildren(const std::vector<std::unique_ptr<ObjectDesc>>& children,
                                 GameObject& obj, const std::string& file, GameObject* scope,
                                 const Layers& layers, int depth, bool added,
                                 std::vector<std::unique_ptr<GameObject>>& all) {
  for (const auto& child : children) {
    Layers childLayers;
    childLayers.reserve(layers.size());
    bool hidden = false;
    // The loop goes on after a match so that all layers hiding this child are marked; stopping
    // early would make checkVariantUsed report the others as naming nothing.
    for (const Layer& layer : layers) {
      std::string path = childPath(layer.path, child->name);
      const auto& hides = layer.variant->desc->hidden;
      for (std::size_t i = 0; i < hides.size(); ++i)
        if (hides[i] == path) {
          layer.variant->hideUsed[i] = 1;
          hidden = true;
        }
      childLayers.push_back({layer.variant, std::move(path)});
    }
    // Skips the whole subtree, so overrides or hides aimed below a hidden object stay unmarked and
    // fail later as paths that do not exist.
    if (hidden) continue;
    // A file's own children have names of their own; those an instance adds may clash with
    // its prefab's.
    if (added && obj.findChild(child->name))
      return fail(file, childPath(obj.path(), child->name), "name",
                  "two objects side by side are named '" + child->name + "'");
    if (!buildObject(*child, &obj, file, scope, false, childLayers, depth + 1, all)) return false;
  }
  return true;
}

// Catches misspelt paths and types, which would otherwise be dropped silently. It has to run after
// the instance's additions are built, since looking up the path then tells an absent object from
// one the instance added itself.
bool SceneBuilder::checkVariantUsed(const Variant& v, GameObject& root) {
  const std::string& base = v.desc->prefab->name;
  for (std::size_t i = 0; i < v.desc->overrides.size(); ++i) {
    if (v.overrideUsed[i]) continue;
    const OverrideDesc& o = v.desc->overrides[i];
    GameObject* target = o.child.empty() ? &root : root.findDescendant(o.child);
    if (!target)
      return fail(*v.file, root.path(), "overrides",
                  "prefab '" + base + "' has no object '" + o.child + "'");
    if (!o.type)  // an object the instance adds itself
      return fail(*v.file, root.path(), "overrides",
                  "'" + target->path() + "' is not from prefab '" + base +
                      "'; an added object takes its values where it is added");
    return fail(*v.file, root.path(), "overrides",
                "'" + target->path() + "' has no " + o.type->name + " from prefab '" + base + "'");
  }
  for (std::size_t i = 0; i < v.desc->hidden.size(); ++i)
    if (!v.hideUsed[i])
      return fail(*v.file, root.path(), "hide",
                  "prefab '" + base + "' has no object '" + v.desc->hidden[i] + "'");
  return true;
}

GameObject* SceneBuilder::buildInstance(const ObjectDesc& desc, GameObject* parent,
                                        const std::string& file, GameObject* scopeRoot,
                                        bool prefabRoot, const Layers& layers, int depth,
                                        std::vector<std::unique_ptr<GameObject>>& all) {
  if (auto it = std::find(building_.begin(), building_.end(), desc.prefab); it != building_.end()) {
    fail(file, childPath(parent ? parent->path() : "", desc.name), "prefab",
         cycleText(it, building_.cend(), *desc.prefab));
    return nullptr;
  }
  // An instance at the root of a prefab has no scope yet; buildObject fills it in when it makes
  // that root. Layers point at this local, so they must not outlive the call.
  Variant v{&desc,
            &file,
            prefabRoot ? nullptr : scopeRoot,
            prefabRoot,
            std::vector<char>(desc.overrides.size()),
            std::vector<char>(desc.hidden.size())};
  // The instance's own changes go first, at path "", and the outer layers follow with their paths
  // unchanged, because the prefab's root takes this instance's place. For a scene instance S of a
  // variant V, the base root sees V, then S.
  Layers inner;
  inner.reserve(layers.size() + 1);
  inner.push_back({&v, ""});
  inner.insert(inner.end(), layers.begin(), layers.end());

  building_.push_back(desc.prefab);
  GameObject* obj =
      buildObject(*desc.prefab->root, parent, desc.prefab->file, nullptr, true, inner, depth, all);
  // Popped before the additions are built: an instance may have another instance of the same
  // prefab added below it, which is no cycle.
  building_.pop_back();
  if (!obj && overBudget_ && building_.size() == ownStart_)
    fail(file, childPath(parent ? parent->path() : "", desc.name), "prefab",
         "prefab '" + desc.prefab->name + "' makes " + budgetText());
  if (!obj) return nullptr;
  // What the instance adds, in its own scope; what outer variants change applies to it too.
  for (const auto& cs : desc.components)
    if (!attachComponent(*obj, cs, file, v.scope, layers)) return nullptr;
  // These layers leave out the instance's own changes, so its hides do not touch what it adds: it
  // can hide the prefab's Rim and add a Rim of its own.
  if (!buildChildren(desc.children, *obj, file, v.scope, layers, depth, true, all)) return nullptr;
  if (!checkVariantUsed(v, *obj)) return nullptr;
  return obj;
}

GameObject* SceneBuilder::buildObject(const ObjectDesc& desc, GameObject* parent,
                                      const std::string& file, GameObject* scopeRoot,
                                      bool prefabRoot, const Layers& layers, int depth,
                                      std::vector<std::unique_ptr<GameObject>>& all) {
  if (error_) return nullptr;
  if (desc.prefab)
    return buildInstance(desc, parent, file, scopeRoot, prefabRoot, layers, depth, all);
  auto path = [&] { return childPath(parent ? parent->path() : "", desc.name); };
  if (depth > limits().maxDepth) {
    fail(file, path(), "children",
         "objects nested deeper than " + std::to_string(limits().maxDepth) + " levels");
    return nullptr;
  }
  if (++objectsBuilt_ > limits().maxObjects) {
    // Told where the outermost prefab being copied is named, or here for the file's own.
    overBudget_ = true;
    if (building_.size() == ownStart_) fail(file, path(), "", "the file makes " + budgetText());
    return nullptr;
  }
  auto owned = std::make_unique<GameObject>(runtime_, desc.name);
  GameObject* obj = owned.get();
  all.push_back(std::move(owned));
  obj->parent_ = parent;
  if (parent) parent->children_.push_back(obj);

  // The description's own properties, then each variant's, innermost first.
  std::string name = desc.name, tag = "Untagged";
  bool active = true;
  Transform transform;
  applyProps(desc.props, transform, tag, active);
  for (const Layer& layer : layers) {
    Variant& v = *layer.variant;
    if (layer.path.empty()) {
      // Set before components are attached, because attachComponent copies this scope for the
      // values the variant overrides.
      if (v.scopeIsRoot && !v.scope) v.scope = obj;
      if (v.desc->hasName) name = v.desc->name;
      applyProps(v.desc->props, transform, tag, active);
    }
    for (std::size_t i = 0; i < v.desc->overrides.size(); ++i) {
      const OverrideDesc& o = v.desc->overrides[i];
      if (o.type || o.child != layer.path) continue;
      v.overrideUsed[i] = 1;
      applyProps(o.props, transform, tag, active);
    }
  }
  // The final name has to be in place before components are attached, since messages and queued
  // references record the object's path.
  obj->name_ = std::move(name);
  obj->tag_ = std::move(tag);
  obj->active_ = active;
  obj->transform_ = transform;

  // A prefab's own values refer to objects below the root just built, so two copies of one prefab
  // each point into their own tree.
  GameObject* scope = prefabRoot ? obj : scopeRoot;
  for (const auto& cs : desc.components)
    if (!attachComponent(*obj, cs, file, scope, layers)) return nullptr;
  if (!buildChildren(desc.children, *obj, file, scope, layers, depth, false, all)) return nullptr;
  return obj;
}

// Within a scope the path is relative to that root, and "." or "" is the root itself. Without one
// the first name picks a root of the file: "Car/Wheel/Rim" looks for "Wheel/Rim" below the root
// Car. The first root of that name decides, with no further search.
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
    GameObject* obj = buildObject(*r, nullptr, file_, nullptr, prefabFile_, {}, 1, all);
    if (!obj) break;
    fileRoots_.push_back(obj);
  }
  if (!error_) {
    // The roots exist by now, so their order in the file does not matter to references. A resolver
    // must not defer more references, since that would grow the vector this loop walks.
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
  if (error_) return oneLineMessage(*error_);
  out = std::move(all);
  return std::nullopt;
}

}  // namespace qb
