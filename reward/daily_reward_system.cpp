/*
 * Runs a reward streak from two saved values: how many rewards were taken and the date of the last
 * one. onCreate loads them and then judges them against the wall clock; the outcome, held in
 * daysCounter and canUserGetGift, is what onStart draws from. GetGift uses the same two fields as
 * index and gate, pays, and writes the streak back to the store.
 */
#include "reward/daily_reward_system.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "drive/show.hpp"
#include "garage/garage_texts.hpp"
#include "garage/menu_script.hpp"
#include "garage/savebox_controller.hpp"
#include "platform/culture/culture_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/profile_store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {

constexpr const char* kReceivedKey = "dailyReward.received";

}  // namespace

void dailyRewardSystem::onCreate() {
  load();
  checkDate();
}

void dailyRewardSystem::onStart() {
  adoptGarageReferences();
  showButtons();
  showPanel();
}

// Fills only empty references, so what the scene sets wins. It must run before showPanel, which
// uses these references.
void dailyRewardSystem::adoptGarageReferences() {
  // The panel ships as its own prefab: what the scene does not set comes from the garage's menu
  // (its main buttons, its daily-reward button and its header) and catalogue controller.
  if (MenuScript* menu = runtime().findComponent<MenuScript>()) {
    if (!mainButtons.get()) mainButtons = menu->buttons;
    if (!dailyRewardButton.get()) dailyRewardButton = menu->dailyRewardButton;
    if (!panelHeaderText.get()) panelHeaderText = menu->panelHeaderText;
  }
  if (!saveboxController.get())
    saveboxController =
        ComponentRef<SaveboxController>(runtime().findComponent<SaveboxController>());
}

void dailyRewardSystem::load() {
  daysCounter = store().getInt(keys::kNumberOfDays);
  // Cleared first, so a missing or unreadable date leaves a day that matches neither today nor
  // yesterday, and checkDate starts a new streak.
  lastGiftDateTime = {};
  const Culture& culture = cultureService(runtime()).current();
  if (store().hasKey(keys::kLastGiftDateTime)) {
    const std::string text = store().getString(keys::kLastGiftDateTime);
    // A date written in another culture (the device's language changed) reads as no date.
    if (auto date = culture.parseLongDate(text))
      lastGiftDateTime = *date;
    else
      log().write("LastGiftDateTime \"" + text + "\" is not a date of " + culture.name() +
                  "; the streak starts again");
  }
  log().write("daysCounter" + culture.generalDateTime(lastGiftDateTime));
}

// Compares calendar days, not elapsed hours: a reward taken at 23:50 allows the next one at 00:10.
void dailyRewardSystem::checkDate() {
  const LocalDateTime now = wallClock().now();
  const LocalDateTime yesterday = now.plusDays(-1);
  // A counter the streak cannot have (a damaged store) breaks the streak like a missed day.
  const bool counterValid = daysCounter >= 0 && daysCounter <= streakDays;
  if (counterValid && lastGiftDateTime.sameDay(yesterday)) {
    canUserGetGift = true;
    store().setFloat(keys::kNexaAdsTimer, newDayVideoTimer);
    // With a streak of 7, the counter stays 7 for the rest of the last day, so all seven buttons
    // show as taken; the next day it wraps to 0 and the due index stays in range.
    if (daysCounter == streakDays) daysCounter = 0;
  } else if (counterValid && lastGiftDateTime.sameDay(now)) {
    canUserGetGift = false;
  } else {
    // Changed in memory only; the store keeps the old count until save runs.
    daysCounter = 0;
    canUserGetGift = true;
  }
}

// The three lists run in parallel by day, and each is checked for its own length and for empty
// references. A negative index becomes a huge unsigned value and fails every bound.
void dailyRewardSystem::markTaken(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (i < winRewardButtons.size())
    if (GameObject* o = winRewardButtons[i].get())
      if (auto* b = o->getComponent<Button>()) b->interactable = false;
  if (i < rewardPanels.size())
    if (Image* img = rewardPanels[i].get()) img->color = receivedColor;
  if (i < winRewardTexts.size())
    if (Label* l = winRewardTexts[i].get()) l->text = garageText(*this, kReceivedKey);
}

// With daysCounter 2 and a reward due, buttons 0 and 1 show as taken, 2 is shown and the rest are
// hidden; with none due, 2 is hidden as well.
void dailyRewardSystem::showButtons() {
  for (std::size_t i = 0; i < winRewardButtons.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index < daysCounter) {
      setShown(winRewardButtons[i], true);
      markTaken(index);
    } else {
      setShown(winRewardButtons[i], index == daysCounter && canUserGetGift);
    }
  }
  const bool owned = giftCarOwned();
  setShown(giftCarPanel, !owned);
  setShown(moneyPanel, owned);
}

void dailyRewardSystem::showPanel() {
  if (canUserGetGift) {
    if (Label* h = panelHeaderText.get())
      h->text = garageText(*this, garageHeaderKey(GarageHeader::DailyReward));
    setShown(dailyRewardPanel, true);
    setShown(mainButtons, false);
    setShown(dailyRewardButton, false);
  } else {
    if (Label* h = panelHeaderText.get())
      h->text = garageText(*this, garageHeaderKey(GarageHeader::Title));
    setShown(mainButtons, true);
    setShown(dailyRewardButton, true);
    setShown(dailyRewardPanel, false);
  }
}

void dailyRewardSystem::GetGift(int money) {
  if (!canUserGetGift) return;
  // Must come before the increment, while daysCounter is still the index of the reward being
  // taken.
  markTaken(daysCounter);
  ++daysCounter;
  pay(money);
  lastGiftDateTime = wallClock().now();
  save();
  canUserGetGift = false;
}

bool dailyRewardSystem::giftCarOwned() const { return store().getInt(keys::car(giftCar)) != 0; }

// The amount also selects the kind of reward: a value other than giftCarReward is paid as it is.
void dailyRewardSystem::pay(int money) {
  ProfileStore profile(store());
  if (money != giftCarReward) {
    profile.addMoney(money);
  } else if (giftCarOwned()) {
    profile.addMoney(giftCarReward);
  } else if (store().getInt(keys::kReceivedGiftCar) == 0) {
    if (SaveboxController* savebox = saveboxController.get())
      savebox->GiftCar();
    else
      profile.grant(giftCar);
    store().setInt(keys::kReceivedGiftCar, 1);
  }
  // The gift car was handed out once and is no longer owned: this reward pays nothing.
}

void dailyRewardSystem::save() {
  store().setInt(keys::kNumberOfDays, daysCounter);
  store().setString(keys::kLastGiftDateTime,
                    cultureService(runtime()).current().longDate(lastGiftDateTime));
}

void dailyRewardSystem::Delete() {
  // Wiping comes first; after save it would erase the streak just written from memory.
  store().deleteAll();
  save();
}

// Adds in 64 bits: 2147483000 + 1000 gives 2147484000, which is clamped to 2147483647. The streak
// is not touched.
void dailyRewardSystem::paraekle(int money) {
  // money + 1000, kept inside the 32-bit range before it reaches the balance.
  const std::int64_t amount =
      std::clamp<std::int64_t>(std::int64_t{money} + 1000, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
  ProfileStore(store()).addMoney(static_cast<int>(amount));
}

}  // namespace qb
