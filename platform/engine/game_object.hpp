#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/engine/handle.hpp"

namespace qb {

class Component;
class Runtime;

// Local placement relative to the parent (or the world for a root object).
struct Transform {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

// An object of a scene: name, tag, own active flag, parent and children, a transform and the
// components that give it behaviour. Owned by the runtime; create and destroy through it.
class GameObject {
 public:
  GameObject(Runtime& runtime, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Runtime& runtime() const { return runtime_; }
  Handle<GameObject> handle() const { return cell_.handle(); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // Shown: the object's own flag. Visible in the hierarchy: it and every parent are shown.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Showing or hiding runs the enable or disable steps of every component that this changes.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(std::string_view name) const;
  // A slash-separated path of child names below this object ("Panel/Title").
  GameObject* findDescendant(std::string_view path) const;
  // "Root/Child/Leaf", for messages.
  std::string path() const;

  // The local transform changes only through the setters, which mark the world transform of
  // this object and its subtree for recomputation.
  const Transform& local() const { return transform_; }
  void setLocal(const Transform& t);
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  // World place, cached: recomputed from the parent's only after something above it moved.
  Vec3 position() const;
  Quat rotation() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  // Counts the changes to this object's local transform and to every parent's: an unchanged
  // count means its place, turn and scale in the world are as they were. Reading it brings the
  // cached world place up to date, so that the next change is counted.
  std::uint32_t placeChanges() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; hidden ones included.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  Component* getComponentByType(std::string_view typeName) const;

  bool destroyed() const { return destroyed_; }
  bool keptAcrossLoads() const { return kept_; }

 private:
  friend class Runtime;
  friend class SceneBuilder;
  friend class Component;

  void refreshLive();  // re-evaluates enable/disable of this subtree's components
  void invalidateWorld();
  void updateWorld() const;

  Runtime& runtime_;
  HandleCell<GameObject> cell_{this};
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroyed_ = false;
  bool kept_ = false;
  bool registered_ = false;     // part of the live world (not a scene still being built)
  bool dead_ = false;           // its destroy steps have run; freed at the end of the batch
  bool pruneChildren_ = false;  // a living parent whose dead children leave its list
  std::size_t index_ = 0;       // place in the runtime's object list
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  // World transform cache. Dirty implies every descendant is dirty too, so marking a subtree
  // stops at the first object already marked.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable bool worldDirty_ = true;
  std::uint32_t placeChanges_ = 0;  // times the subtree marking reached this object
  std::vector<std::unique_ptr<Component>> components_;
};

using ObjectRef = Handle<GameObject>;

}  // namespace qb
