/*
 * Looks for a provided culture service before creating one, so a locale chosen earlier is kept.
 */
#include "platform/culture/culture_service.hpp"

#include "platform/engine/runtime.hpp"

namespace qb {

CultureService& cultureService(Runtime& runtime) {
  if (auto* c = runtime.services().find<CultureService>()) return *c;
  return runtime.services().provide(std::make_unique<CultureService>("en_US"));
}

}  // namespace qb
