/*
 * Steps the carousel by hiding one car and showing the next. The stored selection sets currentCar
 * at the start; the arrows then move currentCar without writing the store, so browsing leaves the
 * selection alone. Both arrows meet in step(), where the menu's view flags choose between cars and
 * spoilers, and a car step ends by refreshing the requirement rows. MenuScript and
 * ColorChangeSystem reach the browsed car's controller through currentController().
 */
#include "garage/car_select_system.hpp"

#include "garage/build_car_system.hpp"
#include "garage/car_info.hpp"
#include "garage/menu_script.hpp"
#include "garage/savebox_controller.hpp"
#include "garage/shown.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "state/profile_store.hpp"

namespace qb {

// Null for an index outside the list, so callers test the result rather than the index.
GameObject* CarSelectSystem::current() const {
  if (currentCar < 0 || static_cast<std::size_t>(currentCar) >= cars.size()) return nullptr;
  return cars[static_cast<std::size_t>(currentCar)].get();
}

CarController* CarSelectSystem::currentController() const {
  GameObject* car = current();
  return car ? car->getComponent<CarController>() : nullptr;
}

void CarSelectSystem::onStart() {
  // Set before ShowSelectedCar, which loads the tuning of the car at currentCar.
  currentCar = ProfileStore(store()).selectedCar();
  ShowSelectedCar();
  menuScript = ComponentRef<MenuScript>(object().getComponent<MenuScript>());
  if (!saveboxController)
    saveboxController = ComponentRef<SaveboxController>(object().getComponent<SaveboxController>());
}

void CarSelectSystem::onUpdate() {
  GameObject* car = current();
  // Looked up again so that the reference follows currentCar, and is emptied when there is no car.
  buildCarSystem =
      ComponentRef<BuildCarSystem>(car ? car->getComponentInChildren<BuildCarSystem>() : nullptr);
}

void CarSelectSystem::ShowSelectedCar() {
  for (const ObjectRef& c : cars) setShown(c, false);
  const int selected = ProfileStore(store()).selectedCar();
  if (selected >= 0 && static_cast<std::size_t>(selected) < cars.size())
    setShown(cars[static_cast<std::size_t>(selected)], true);
  if (CarController* controller = currentController()) controller->loadTuning();
}

void CarSelectSystem::LeftArrowButton(const std::string& function) { step(function, -1); }
void CarSelectSystem::RightArrowButton(const std::string& function) { step(function, +1); }

void CarSelectSystem::step(const std::string& function, int by) {
  const MenuScript* menu = menuScript.get();
  // An open view outranks the button's argument: with garageOn set, "Spoiler" still steps cars.
  const std::string mode = menu && menu->garageOn      ? "Car"
                           : menu && menu->customizeOn ? "Spoiler"
                                                       : function;
  if (mode == "Car") {
    // With no cars, last would be -1, and std::clamp needs an upper bound no lower than its lower
    // one.
    if (cars.empty()) return;
    const int last = static_cast<int>(cars.size()) - 1;
    setShown(cars[static_cast<std::size_t>(std::clamp(currentCar, 0, last))], false);
    // Wraps at both ends: with 5 cars, left from 0 gives 4 and right from 4 gives 0.
    if (by < 0)
      currentCar = currentCar <= 0 ? last : currentCar - 1;
    else
      currentCar = currentCar >= last ? 0 : currentCar + 1;
    setShown(cars[static_cast<std::size_t>(currentCar)], true);
    if (menu) {
      setShown(menu->insufficientMoneyText, false);
      setShown(menu->palette, false);
    }
    CheckRequirements();
  } else if (mode == "Spoiler") {
    GameObject* car = current();
    if (BuildCarSystem* s = car ? car->getComponentInChildren<BuildCarSystem>() : nullptr) {
      if (by < 0)
        s->backSpoiler();
      else
        s->nextSpoiler();
    }
  }
}

void CarSelectSystem::CheckRequirements() {
  SaveboxController* box = saveboxController.get();
  GameObject* car = current();
  const CarInfo* info = car ? car->getComponent<CarInfo>() : nullptr;
  // A car without a CarInfo leaves the rows as they were.
  if (!box || !info) return;
  const bool byPackages = info->canBeBoughtWithPackage;
  setShown(box->neededKmText, !byPackages);
  setShown(box->neededMoneyText, !byPackages);
  setShown(box->reachText, !byPackages);
  setShown(box->reachMoneyIcon, !byPackages);
  setShown(box->neededPackageText, byPackages);
  if (byPackages)
    if (Label* text = box->neededPackageText.get())
      text->color = packageTextColor(info->neededPackageType);
}

}  // namespace qb
