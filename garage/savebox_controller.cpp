/*
 * Keeps the garage screen in step with the stored profile and the carousel's car, and carries out
 * the buy, select and gift presses. At creation the catalogue is spread two ways: prices and
 * distances go into lists by car index, package and spoiler data onto the cars themselves. Each
 * update then reads the profile afresh and switches buttons and panels to match. The button
 * methods write to the profile and mostly leave the screen to the next update, so the store is
 * what links the two.
 */
#include "garage/savebox_controller.hpp"

#include <string>

#include "garage/car_info.hpp"
#include "garage/car_select_system.hpp"
#include "garage/menu_script.hpp"
#include "garage/shown.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/catalogue.hpp"
#include "state/profile.hpp"
#include "state/profile_store.hpp"

namespace qb {

// The order matters: the profile must exist before anything reads it, and the carousel reference
// must be filled before applyCatalogue, which returns early without it and would leave the cars'
// package and spoiler values unset.
void SaveboxController::onCreate() {
  createOrMigrateProfile(store(), startingMoney);
  carSelectSystemScript = ComponentRef<CarSelectSystem>(object().getComponent<CarSelectSystem>());
  menuScript = ComponentRef<MenuScript>(object().getComponent<MenuScript>());
  applyCatalogue();
}

// Prices, requirements and spoiler flags come from the one catalogue, by car index.
void SaveboxController::applyCatalogue() {
  const Catalogue& c = catalogue(runtime());
  // A negative index in the catalogue leaves the built-in gift car, 10, in place.
  if (c.giftCar >= 0) giftCar_ = c.giftCar;
  // Cleared first, so that a repeated call rebuilds the lists instead of doubling them; position i
  // must stay car i.
  neededMoney.clear();
  neededKm.clear();
  for (const CatalogueCar& car : c.cars) {
    neededMoney.push_back(car.price);
    neededKm.push_back(car.km);
  }
  const CarSelectSystem* carousel = carSelectSystemScript.get();
  if (!carousel) return;
  if (carousel->cars.size() != c.cars.size())
    log().write("The garage shows " + std::to_string(carousel->cars.size()) +
                " cars; the catalogue lists " + std::to_string(c.cars.size()));
  // Stops at the shorter list: with 13 garage cars and 12 catalogue entries, cars 0 to 11 are
  // filled and car 12 keeps the values it came with. A differing name is logged, but the index
  // still decides.
  for (std::size_t i = 0; i < carousel->cars.size() && i < c.cars.size(); ++i) {
    GameObject* car = carousel->cars[i].get();
    if (!car) continue;
    const CatalogueCar& entry = c.cars[i];
    if (car->name() != entry.name)
      log().write("Garage car " + std::to_string(i) + " is '" + car->name() +
                  "'; the catalogue names '" + entry.name + "'");
    if (auto* info = car->getComponent<CarInfo>()) {
      info->canBeBoughtWithPackage = entry.byPackages;
      info->neededPackageType = entry.packageType;
      info->packageQuantity = entry.packageQuantity;
    }
    if (auto* flag = car->getComponent<hasSpoiler>()) flag->Spoiler = entry.spoilers > 0;
  }
}

void SaveboxController::onUpdate() {
  const CarSelectSystem* carousel = carSelectSystemScript.get();
  const MenuScript* menu = menuScript.get();
  const bool garageOn = menu && menu->garageOn;
  const bool customizeOn = menu && menu->customizeOn;
  ProfileStore profile(store());

  currentCar = carousel ? carousel->currentCar : 0;
  if (profile.owns(currentCar)) {
    setShown(lockImage, false);
    setShown(requirementsPanel, false);
    setShown(buyButton, false);
    if (garageOn) {
      setShown(colors, true);
      setShown(customizeButton, true);
    } else if (customizeOn) {
      setShown(customizeButton, false);
      setShown(customizeMenu, true);
    }
    const bool selected = profile.selectedCar() == currentCar;
    if (selected && garageOn) {
      setShown(selectButton, false);
      setShown(selectedIcon, true);
    } else if (selected && customizeOn) {
      setShown(selectButton, false);
      setShown(selectedIcon, false);
      setShown(customizeButton, false);
    } else {
      // Reached by an owned car that is not selected, or by the selected one with neither view on;
      // the select button then shows unless customizing.
      setShown(selectButton, !customizeOn);
      setShown(selectedIcon, false);
    }
  } else {
    setShown(colors, false);
    setShown(lockImage, true);
    setShown(requirementsPanel, true);
    setShown(selectButton, false);
    setShown(buyButton, true);
    setShown(customizeButton, false);
    setShown(selectedIcon, false);
  }

  money = profile.money();
  km = profile.km();
  if (Label* t = kmText.get()) t->text = std::to_string(km);
  if (Label* t = moneyText.get()) t->text = std::to_string(money);
  // A negative index becomes a huge unsigned value here, so the size checks below reject it like
  // one past the end, and those labels keep their old text.
  const auto index = static_cast<std::size_t>(currentCar);
  if (Label* t = neededKmText.get(); t && index < neededKm.size())
    t->text = std::to_string(neededKm[index]) + " KM";
  if (Label* t = neededMoneyText.get(); t && index < neededMoney.size())
    t->text = std::to_string(neededMoney[index]);
  GameObject* car = carousel ? carousel->current() : nullptr;
  const CarInfo* info = car ? car->getComponent<CarInfo>() : nullptr;
  // With a quantity of 5 and 2 packages held, the text ends in "(2/5)".
  if (Label* t = neededPackageText.get(); t && info) {
    const std::string colour = packageTypeName(info->neededPackageType);
    const std::string quantity = std::to_string(info->packageQuantity);
    // The same text in every language.
    t->text = "Collect " + quantity + " " + colour + " packages.(" +
              std::to_string(profile.packages(colour)) + "/" + quantity + ")";
  }
  setShown(giftCarText, currentCar == giftCar_);
}

void SaveboxController::BuyCar() {
  const CarSelectSystem* carousel = carSelectSystemScript.get();
  GameObject* car = carousel ? carousel->current() : nullptr;
  const CarInfo* info = car ? car->getComponent<CarInfo>() : nullptr;
  if (!carousel || !info) return;
  const int index = carousel->currentCar;
  ProfileStore profile(store());
  // The buy button is hidden on an owned car; a second press in the same frame buys nothing.
  if (profile.owns(index)) return;
  // A package car does not reach the money path: it returns here whether the purchase worked or
  // not, and a refusal is only logged.
  if (info->canBeBoughtWithPackage) {
    if (!profile.buyWithPackages(index, packageTypeName(info->neededPackageType),
                                 info->packageQuantity))
      log().write("Not worked");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  if (i >= neededMoney.size() || i >= neededKm.size()) return;  // not in the catalogue
  // The balance at the press: a credit earlier in this frame is not lost.
  if (!profile.buyWithMoney(index, neededMoney[i], neededKm[i])) {
    setShown(insufficientMoneyText, true);
    return;
  }
  money = profile.money();
}

void SaveboxController::SelectCar() {
  // Uses the carousel's own index, since currentCar is a copy from the last update and may lag
  // behind it.
  if (const CarSelectSystem* carousel = carSelectSystemScript.get())
    ProfileStore(store()).select(carousel->currentCar);
}

void SaveboxController::GiftCar() { ProfileStore(store()).grant(giftCar_); }

}  // namespace qb
