#include "garage/savebox_controller.hpp"

#include "garage/menu_script.hpp"
#include "platform/engine/component_registry.hpp"
#include "state/profile.hpp"

namespace qb {

void SaveboxController::onCreate() { createOrMigrateProfile(store(), startingMoney); }

void registerGarageComponents(ComponentRegistry& r) {
  r.add<SaveboxController>("SaveboxController")
      .field("startingMoney", &SaveboxController::startingMoney);
  r.add<MenuScript>("MenuScript")
      .op("DriftMode", &MenuScript::DriftMode)
      .op("DriftMode2", &MenuScript::DriftMode2)
      .op("DriftMode3", &MenuScript::DriftMode3);
}

}  // namespace qb
