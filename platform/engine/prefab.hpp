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

}  // namespace qb
