#include "garage/savebox_controller.hpp"

#include "platform/engine/component_registry.hpp"
#include "state/profile.hpp"

namespace qb {

void SaveboxController::onCreate() { createOrMigrateProfile(store(), startingMoney); }

void registerGarageComponents(ComponentRegistry& r) {
  r.add<SaveboxController>("SaveboxController")
      .field("startingMoney", &SaveboxController::startingMoney);
}

}  // namespace qb
