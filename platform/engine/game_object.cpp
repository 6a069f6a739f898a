/*
 * Implements the object tree: activity, lookup by name, and world placement computed lazily from
 * local transforms. The setters store a local value and mark the subtree dirty; position, rotation
 * and placeChanges recompute a dirty object on reading, which first brings its parents up to date.
 * World setters convert to local values and go through the local setters, so the marking happens
 * in one place.
 */
#include "platform/engine/game_object.hpp"

#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  // Parents are asked only for their active flag; the destroyed flag is read on this object alone.
  return !destroyed_;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // While the object is not registered only the flag changes, and no component is re-evaluated.
  if (registered_) refreshLive();
}

// The whole subtree is visited, since the activity of a child depends on the flags above it.
void GameObject::refreshLive() {
  for (auto& c : components_) runtime_.refreshLive(*c);
  for (auto* child : children_) child->refreshLive();
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name && !c->destroyed_) return c;
  return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view path) const {
  const GameObject* cur = this;
  // "Panel/Title" finds Panel among the children, then Title below it. An empty path gives this
  // object itself.
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    cur = cur->findChild(head);
    if (!cur) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::invalidateWorld() {
  // Counted before the early return, so a second setter call on an already dirty object still
  // changes its count, though not its descendants' counts.
  ++placeChanges_;
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto* child : children_) child->invalidateWorld();
}

// The parent's world rotation turns the local offset scaled by the parent's own scale.
void GameObject::updateWorld() const {
  if (!parent_) {
    worldPosition_ = transform_.position;
    worldRotation_ = transform_.rotation;
  } else {
    const Vec3 s = parent_->transform_.scale;
    const Vec3 scaled{transform_.position.x * s.x, transform_.position.y * s.y,
                      transform_.position.z * s.z};
    // Reading the parent through its getters cleans it first. Using its cached fields directly
    // could leave a clean child under a dirty parent, and later marking would stop at that parent.
    const Quat parentRotation = parent_->rotation();
    worldPosition_ = parent_->position() + parentRotation.rotate(scaled);
    worldRotation_ = (parentRotation * transform_.rotation).normalized();
  }
  worldDirty_ = false;
}

std::uint32_t GameObject::placeChanges() const {
  // Only a clean object is marked again, and counted, when something above it moves.
  if (worldDirty_) updateWorld();
  return placeChanges_;
}

Vec3 GameObject::position() const {
  if (worldDirty_) updateWorld();
  return worldPosition_;
}

Quat GameObject::rotation() const {
  if (worldDirty_) updateWorld();
  return worldRotation_;
}

void GameObject::setLocal(const Transform& t) {
  transform_ = t;
  invalidateWorld();
}

void GameObject::setLocalPosition(Vec3 p) {
  transform_.position = p;
  invalidateWorld();
}

void GameObject::setLocalRotation(Quat r) {
  transform_.rotation = r;
  invalidateWorld();
}

void GameObject::setLocalScale(Vec3 s) {
  transform_.scale = s;
  // The scale reaches only the children's offsets, but a dirty flag is always the subtree's.
  invalidateWorld();
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  // Undoes updateWorld step by step: subtract the parent's position, turn back, divide by its
  // scale. An offset of 6 under scale 2 is stored as 3; an axis with scale 0 cannot be undone and
  // gets 0.
  Vec3 rel = parent_->rotation().conjugate().rotate(world - parent_->position());
  const Vec3 s = parent_->transform_.scale;
  setLocalPosition(
      {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void GameObject::setRotation(Quat world) {
  setLocalRotation(parent_ ? (parent_->rotation().conjugate() * world).normalized()
                           : world.normalized());
}

// Compares the exact type name, whereas getComponent also accepts types derived from the one asked
// for.
Component* GameObject::getComponentByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->type().name == typeName) return c.get();
  return nullptr;
}

}  // namespace qb
