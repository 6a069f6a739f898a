/*
 * Holds component types and finds them by scene name or C++ type. The registry owns each entry,
 * and both maps point to it. TypeBuilder fills an entry with fields and operations after insert
 * returns it.
 */
#include "platform/engine/component_registry.hpp"

#include <cstdio>
#include <cstdlib>

namespace qb {

const FieldInfo* ComponentType::findField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// An OperationBinding keeps the returned pointer into this vector, so an operation added
// afterwards can leave that binding dangling.
const OperationInfo* ComponentType::findOperation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->name)) {
    std::fprintf(stderr, "component type '%s' registered twice\n", type->name.c_str());
    std::abort();
  }
  ComponentType& ref = *type;
  // The size before the push is the index, so the first type gets 0. `ref` survives the move below
  // because only the owning pointer moves.
  ref.index = types_.size();
  byName_[ref.name] = &ref;
  byCpp_[ref.cppType] = &ref;
  types_.push_back(std::move(type));
  return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
  auto it = byCpp_.find(cppType);
  return it == byCpp_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->name);
  return out;
}

void ComponentRegistry::missingType(const char* cppName) {
  std::fprintf(stderr, "component type %s used but never registered\n", cppName);
  std::abort();
}

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::String:
      return "a string argument";
    case ArgKind::Int:
      return "a whole-number argument";
  }
  return "?";
}

}  // namespace qb
