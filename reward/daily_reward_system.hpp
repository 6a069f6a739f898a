#pragma once

#include <vector>

#include "platform/core/wall_clock.hpp"
#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class SaveboxController;

// The garage's seven-day streak of daily rewards. Its creation step reads the streak and
// decides whether a reward is due today; its start step shows the taken, due and hidden reward
// buttons and opens the panel when a reward is due. Each reward button passes that day's amount
// to GetGift; the gift-car amount hands out the gift car instead (money once it is owned).
class dailyRewardSystem : public Component {
 public:
  ComponentRef<SaveboxController> saveboxController;  // gives the gift car
  ObjectRef giftCarPanel;                             // the gift car's picture on its reward
  ObjectRef moneyPanel;            // the money shown there instead once the gift car is owned
  LocalDateTime lastGiftDateTime;  // day of the last reward; 1 January of year 1 when none
  int daysCounter = 0;             // rewards of the current streak, 0..7: the due reward's index
  bool canUserGetGift = false;
  std::vector<ObjectRef> winRewardButtons;          // one per day of the streak
  std::vector<ComponentRef<Label>> winRewardTexts;  // their captions
  std::vector<ComponentRef<Image>> rewardPanels;    // their backgrounds
  Color receivedColor{73 / 255.0f, 242 / 255.0f, 102 / 255.0f, 128 / 255.0f};  // a taken one
  ObjectRef dailyRewardPanel, mainButtons, dailyRewardButton;
  ComponentRef<Label> panelHeaderText;

  // Scene data: the amount that marks the gift-car reward, the gift car's catalogue index, the
  // streak's length, and the video cooldown (s) stored when a new reward day begins.
  int giftCarReward = 40000;
  int giftCar = 10;
  int streakDays = 7;
  float newDayVideoTimer = 301;

  void onCreate() override;
  void onStart() override;

  void GetGift(int money);
  // Wipes the saved state but keeps the streak.
  void Delete();
  void paraekle(int money);

 private:
  void adoptGarageReferences();
  void load();
  void checkDate();
  void showButtons();
  void showPanel();
  void markTaken(int index);
  void pay(int money);
  void save();
  bool giftCarOwned() const;
};

}  // namespace qb
