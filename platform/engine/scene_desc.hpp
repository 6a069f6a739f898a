#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.hpp"

namespace qb {

struct ComponentType;
struct PrefabDesc;

// A component as a scene file describes it: its type and the field values still as JSON.
struct ComponentDesc {
  const ComponentType* type = nullptr;
  nlohmann::json fields = nlohmann::json::object();
};

// The properties a file gives an object; each one left unset keeps the default (a plain object)
// or the value of the base prefab (an instance).
struct ObjectProps {
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::optional<Vec3> position, scale;
  std::optional<Quat> rotation;
};

// One change an instance or a variant makes inside the tree of its base: the fields of one
// component (by type) or the properties of one object, found by the path of child names below
// the instance's root ("" is the root itself, "Wheel_FL/Rim" a grandchild).
struct OverrideDesc {
  std::string child;
  const ComponentType* type = nullptr;  // null: `props` of the object
  nlohmann::json fields = nlohmann::json::object();
  ObjectProps props;
};

// An object as a scene or prefab file describes it.
//
// With `prefab` set it is an instance of that prefab (in a prefab file: a variant of it): the
// prefab's tree, with `props` on its root, `overrides` inside it, the children named in `hidden`
// left out, `components` added to its root and `children` added below its root.
struct ObjectDesc {
  std::string name;  // for an instance without a name of its own, the prefab root's name
  bool hasName = false;
  ObjectProps props;
  std::vector<ComponentDesc> components;
  std::vector<std::unique_ptr<ObjectDesc>> children;
  const PrefabDesc* prefab = nullptr;
  std::vector<OverrideDesc> overrides;
  std::vector<std::string> hidden;  // child paths, as in OverrideDesc::child
};

// A deep copy (object descriptions own their children).
std::unique_ptr<ObjectDesc> cloneDesc(const ObjectDesc& desc);

struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<std::unique_ptr<ObjectDesc>> roots;
};

}  // namespace qb
