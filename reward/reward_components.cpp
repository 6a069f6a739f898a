// The daily reward's component type: its scene fields and bindable operations.

#include "reward/reward_components.hpp"

#include "garage/savebox_controller.hpp"
#include "platform/engine/component_registry.hpp"
#include "reward/daily_reward_system.hpp"

namespace qb {

// Ties the names used by scene data to members of the component. The strings are the contract: a
// member can be renamed freely, but changing a string breaks whatever refers to it.
void registerRewardComponents(ComponentRegistry& r) {
  using D = dailyRewardSystem;
  // daysCounter, lastGiftDateTime and canUserGetGift are not listed, because onCreate sets them
  // from the store and the clock, so a scene value would be overwritten.
  r.add<D>("dailyRewardSystem")
      .field("saveboxController", &D::saveboxController)
      .field("giftCarPanel", &D::giftCarPanel)
      .field("moneyPanel", &D::moneyPanel)
      .field("winRewardButtons", &D::winRewardButtons)
      .field("winRewardTexts", &D::winRewardTexts)
      .field("rewardPanels", &D::rewardPanels)
      .field("receivedColor", &D::receivedColor)
      .field("dailyRewardPanel", &D::dailyRewardPanel)
      .field("mainButtons", &D::mainButtons)
      .field("dailyRewardButton", &D::dailyRewardButton)
      .field("panelHeaderText", &D::panelHeaderText)
      .field("giftCarReward", &D::giftCarReward)
      .field("giftCar", &D::giftCar)
      .field("streakDays", &D::streakDays)
      .field("newDayVideoTimer", &D::newDayVideoTimer)
      .op("GetGift", &D::GetGift)
      .op("Delete", &D::Delete)
      .op("paraekle", &D::paraekle);
}

}  // namespace qb
