#pragma once

#include <vector>

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class CarSelectSystem;
class ComponentRegistry;
class MenuScript;

// The garage's catalogue controller. Its creation step makes sure a profile exists before any
// garage component starts and gives every carousel car its catalogue values. Every frame it shows
// what the current car's ownership, selection and requirements allow, from the store; it buys
// and selects cars.
class SaveboxController : public Component {
 public:
  int startingMoney = 1000;  // money of a first-run profile

  ComponentRef<CarSelectSystem> carSelectSystemScript;  // on the same object
  ComponentRef<MenuScript> menuScript;                  // on the same object
  int currentCar = 0;                                   // the carousel's, copied every frame
  int money = 0, km = 0;                                // "Money" and "KM", copied every frame
  std::vector<int> neededMoney, neededKm;               // by car index, from the catalogue

  ObjectRef lockImage, requirementsPanel;
  ObjectRef selectButton, buyButton, customizeButton;
  ObjectRef selectedIcon;
  ObjectRef colors;  // the colour buttons, painting the body in the garage view
  ComponentRef<Label> neededMoneyText, neededKmText, neededPackageText;
  ComponentRef<Label> reachText;
  ObjectRef reachMoneyIcon;
  ComponentRef<Label> moneyText, kmText;
  ObjectRef giftCarText;
  ObjectRef insufficientMoneyText;
  ObjectRef customizeMenu;

  void onCreate() override;
  void onUpdate() override;

  void BuyCar();
  void SelectCar();
  // The daily reward's gift: the catalogue's gift car becomes owned.
  void GiftCar();

 private:
  void applyCatalogue();
  int giftCar_ = 10;
};

void registerGarageComponents(ComponentRegistry& registry);

}  // namespace qb
