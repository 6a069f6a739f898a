#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class PackageType;

// On every car object; acts for the player's car of a drive. Driving into a money pickup (a
// trigger tagged "MoneyBonus") pays `moneyBonus`, removes the pickup and marks it collected under
// its object name; in a checkpoint run each "Check Point" pays `checkPointMoney`; driving into a
// package collects it. Each shows its amount on the "Bonus_Text" label until its "CloseText" fires.
// In the garage the component stays idle.
class BonusEarner : public Component {
 public:
  ComponentRef<Label> moneyAddText;  // the "Bonus_Text" label; none in the garage
  int moneyBonus = 500;              // money per pickup
  bool getBonus = false;             // a payment was made and its label is due
  bool checkPointMode = false;       // "CheckPointMode" was 1 when the drive started
  int checkPointMoney = 300;         // money per checkpoint reached in a checkpoint run

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(const TriggerContact& contact) override;

  void AddCheckPointMoney(int value);
  void CloseText();

  static constexpr float kPickupTextSeconds = 4;      // s the label of a pickup or package stays
  static constexpr float kCheckPointTextSeconds = 2;  // s the label of a checkpoint stays

 private:
  bool inGarage() const;
  bool isPlayerCar() const;
  void collectPickup(GameObject& pickup);
  void showBonus(const std::string& text, float seconds);
};

}  // namespace qb
