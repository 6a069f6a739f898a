#pragma once

#include <string>

#include "platform/engine/game_object.hpp"
#include "platform/engine/op_arg.hpp"

namespace qb {

struct OperationInfo;
struct ComponentType;

// A widget's link to an operation of a component on some object, with its fixed argument
// (what a button's click, a toggle's or slider's change calls).
struct OperationBinding {
  ObjectRef target;
  const ComponentType* type = nullptr;
  const OperationInfo* operation = nullptr;
  OpArg arg;

  explicit operator bool() const { return operation != nullptr; }
  // Calls the operation; a toggle or slider passes its new value where the binding has no
  // argument of its own. Does nothing when unbound or when the target is gone.
  void invoke() const;
  void invoke(const OpArg& valueArg) const;
};

}  // namespace qb
