#pragma once

#include <memory>
#include <string>

namespace qb {

struct ObjectDesc;

// A template object loaded from a prefab file, shared by every scene that names it.
struct PrefabDesc {
  std::string name;  // "cars/Car0"
  std::string file;  // for messages
  std::unique_ptr<ObjectDesc> root;
  mutable bool validated = false;  // built once without running it, so its errors surface at load
};

// A field that names a prefab: what a scene's car list holds.
struct PrefabRef {
  std::string name;
  const PrefabDesc* desc = nullptr;
  explicit operator bool() const { return desc != nullptr; }
};

// A field holding changes to make to whichever prefab a component copies (the drift scorer an
// arena's spawner adds to the car it spawns). Written like an instance without "prefab" and
// "name": "components" to add, "children" to add, "overrides", "hide", and the root's properties.
struct PrefabPatch {
  std::shared_ptr<const ObjectDesc> desc;  // null: no changes
  std::string file;                        // where the changes are written

  explicit operator bool() const { return desc != nullptr; }
  // A variant of `base` with these changes, named like it; it refers to `base`, which must
  // outlive it.
  PrefabDesc applyTo(const PrefabDesc& base) const;
};

}  // namespace qb
