#include "city/bonus_earner.hpp"

#include "city/package_type.hpp"
#include "city/recorded_name.hpp"
#include "drive/money.hpp"
#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

bool BonusEarner::inGarage() const { return runtime().sceneName() == kGarageScene; }

// Every car object carries the component; only the player's car earns.
bool BonusEarner::isPlayerCar() const { return playerCars(runtime()).object() == &object(); }

void BonusEarner::onStart() {
  // Only the player's car shows payments: another car's lookup could find the label already
  // hidden by the player's, or hide it after the player's had found it.
  if (!inGarage() && isPlayerCar()) {
    GameObject* text = runtime().find("Bonus_Text");
    moneyAddText = ComponentRef<Label>(text ? text->getComponent<Label>() : nullptr);
    // The label is found shown; it stays out of sight until a payment is due.
    if (!getBonus) setShown(moneyAddText, false);
  }
  checkPointMode = store().getInt("CheckPointMode") == 1;
}

void BonusEarner::onUpdate() {
  if (!inGarage() && getBonus) setShown(moneyAddText, true);
}

void BonusEarner::onTriggerEnter(const TriggerContact& contact) {
  if (!isPlayerCar()) return;
  GameObject* other = contact.other && !contact.other->destroyed() ? contact.other : nullptr;
  if (PackageType* package = other ? other->getComponent<PackageType>() : nullptr) {
    if (package->collect()) showBonus("+1", kPickupTextSeconds);
  } else if (contact.tag() == "MoneyBonus" && other) {
    collectPickup(*other);
  } else {
    getBonus = false;
  }
  if (checkPointMode && contact.tag() == "Check Point") AddCheckPointMoney(checkPointMoney);
}

void BonusEarner::collectPickup(GameObject& pickup) {
  addMoney(store(), moneyBonus);
  showBonus("+" + std::to_string(moneyBonus), kPickupTextSeconds);
  runtime().destroy(pickup);
  // Remembered by name so "City" leaves it out on later visits.
  if (mayRecordUnderName(pickup, log())) store().setInt(pickup.name(), 1);
}

void BonusEarner::AddCheckPointMoney(int value) {
  addMoney(store(), value);
  showBonus("+" + std::to_string(value), kCheckPointTextSeconds);
}

void BonusEarner::showBonus(const std::string& text, float seconds) {
  getBonus = true;
  if (Label* label = moneyAddText.get()) label->text = text;
  // Earlier calls are not cancelled: the first to fire closes the label.
  invoke("CloseText", seconds);
}

void BonusEarner::CloseText() {
  getBonus = false;
  setShown(moneyAddText, false);
}

}  // namespace qb
