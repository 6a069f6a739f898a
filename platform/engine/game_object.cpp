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
  return !destroyed_;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (registered_) refreshLive();
}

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

Vec3 GameObject::position() const {
  if (!parent_) return transform_.position;
  const Vec3 s = parent_->transform_.scale;
  Vec3 scaled{transform_.position.x * s.x, transform_.position.y * s.y,
              transform_.position.z * s.z};
  return parent_->position() + parent_->rotation().rotate(scaled);
}

Quat GameObject::rotation() const {
  return parent_ ? (parent_->rotation() * transform_.rotation).normalized() : transform_.rotation;
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    transform_.position = world;
    return;
  }
  Vec3 rel = parent_->rotation().conjugate().rotate(world - parent_->position());
  const Vec3 s = parent_->transform_.scale;
  transform_.position = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0,
                         s.z != 0 ? rel.z / s.z : 0};
}

void GameObject::setRotation(Quat world) {
  transform_.rotation =
      parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
}

Component* GameObject::getComponentByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->type().name == typeName) return c.get();
  return nullptr;
}

}  // namespace qb
