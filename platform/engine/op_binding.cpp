/*
 * Looks up the component by type name at each call, so a binding holds no component pointer that
 * could go stale.
 */
#include "platform/engine/op_binding.hpp"

#include "platform/engine/component_registry.hpp"

namespace qb {

void OperationBinding::invoke() const { invoke(arg); }

void OperationBinding::invoke(const OpArg& valueArg) const {
  if (!operation) return;
  GameObject* obj = target.get();
  if (!obj) return;
  Component* c = obj->getComponentByType(type->name);
  if (!c) return;
  // A fixed argument wins: with Int 3 bound, a slider moving to 7 still passes 3.
  operation->call(*c, arg.kind != ArgKind::None ? arg : valueArg);
}

}  // namespace qb
