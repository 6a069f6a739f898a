#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/op_arg.hpp"

namespace qb {

class BuildContext;

// A bindable operation of a component type: no argument, one string or one integer.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

// A field a scene file may set. `apply` converts the JSON value into the field, returning an
// error text ("expected a number") when the value has the wrong shape.
struct FieldInfo {
  std::string name;
  std::string expected;
  std::function<std::optional<std::string>(Component&, const nlohmann::json&, BuildContext&)> apply;
  bool required = false;  // a file that names the type must set it
};

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  bool hasUpdate = true;
  std::size_t index = 0;  // 0, 1, 2... in the order the runtime's registry received the types

  const FieldInfo* findField(std::string_view n) const;
  const OperationInfo* findOperation(std::string_view n) const;
};

template <class T>
class TypeBuilder;

// The table of every component type a scene file may name: its fields and operations. One per
// runtime; each subsystem registers its types once at start-up.
class ComponentRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name);

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index cppType) const;
  template <class T>
  const ComponentType& of() const {
    const ComponentType* t = find(std::type_index(typeid(T)));
    if (!t) missingType(typeid(T).name());
    return *t;
  }
  std::vector<std::string> names() const;

 private:
  [[noreturn]] static void missingType(const char* cppName);
  ComponentType& insert(std::unique_ptr<ComponentType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byCpp_;
};

}  // namespace qb

#include "platform/engine/field_codecs.hpp"
#include "platform/engine/field_rules.hpp"

namespace qb {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.expected = FieldCodec<M>::expected();
    f.apply = [member](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      return FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }
  // A field whose value must also meet `rule` (a range, a list that is not empty).
  template <class M>
  TypeBuilder& field(std::string name, M T::*member, FieldRule<std::type_identity_t<M>> rule) {
    FieldInfo f;
    f.name = std::move(name);
    f.expected = FieldCodec<M>::expected() + ", " + rule.text;
    f.apply = [member, rule = std::move(rule)](Component& c, const nlohmann::json& j,
                                               BuildContext& ctx) -> std::optional<std::string> {
      M& value = static_cast<T&>(c).*member;
      if (auto e = FieldCodec<M>::read(j, value, ctx)) return e;
      if (!rule.holds(value))
        return "expected " + FieldCodec<M>::expected() + ", " + rule.text + ", got " + briefJson(j);
      return std::nullopt;
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }
  // A field with custom parsing (for example a table of named parameters).
  TypeBuilder& field(
      std::string name, std::string expected,
      std::function<std::optional<std::string>(T&, const nlohmann::json&, BuildContext&)> apply) {
    FieldInfo f;
    f.name = std::move(name);
    f.expected = std::move(expected);
    f.apply = [apply = std::move(apply)](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      return apply(static_cast<T&>(c), j, ctx);
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }
  // The field registered last must be set wherever the type is used.
  TypeBuilder& required() {
    type_.fields.back().required = true;
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)()) {
    type_.operations.push_back({std::move(name), ArgKind::None,
                                [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    type_.operations.push_back(
        {std::move(name), ArgKind::String,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.text); }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    type_.operations.push_back({std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(a.number);
                                }});
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::add(std::string name) {
  auto type = std::make_unique<ComponentType>();
  type->name = std::move(name);
  type->cppType = std::type_index(typeid(T));
  type->create = [] { return std::make_unique<T>(); };
  // Types that keep the base class's empty per-frame step stay out of the update list.
  type->hasUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
  return TypeBuilder<T>(insert(std::move(type)));
}

}  // namespace qb
