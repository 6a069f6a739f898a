#pragma once

#include <vector>

#include "platform/engine/component.hpp"

namespace qb {

class MenuScript;

// The spoiler switcher of a car that offers spoilers: shows one of its variants, the stored one
// ("idSpoiler", one value for every car) unless the player is stepping through them. Variant 0 is
// the one without a spoiler.
class BuildCarSystem : public Component {
 public:
  std::vector<ObjectRef> spoilers;
  int currentSpoiler = 0;

  void onCreate() override;
  void onEnable() override;

  // Steps to the next (or previous) variant, wrapping, and tells the menu what is shown.
  void nextSpoiler();
  void backSpoiler();
  // Shows the stored variant; a stored index outside this car's list shows variant 0.
  void ShowSelectedSpoiler();
  // Reports the variant shown to the garage menu's select-spoiler button.
  void selectedSpoiler();

 private:
  void showOnly(int index);
  ComponentRef<MenuScript> menuScript;  // only in the garage
};

}  // namespace qb
