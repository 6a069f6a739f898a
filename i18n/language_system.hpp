#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

// The garage's language: stores the player's choice under "Language" and writes the garage's own
// labels in it. Every label names its text by a LocalizedText key; the texts are the tables'.
// The stored choice persists from scene to scene: nothing here resets it when the garage starts.
class languageSystem : public Component {
 public:
  ObjectRef settingsPanel;  // while shown in the hierarchy, a switch rewrites the header
  ComponentRef<Label> panelHeaderText;
  ComponentRef<Label> creditsText, optionsText, driveText, garageText, moreGamesText, aboutUsText,
      settingsText, languageText, soundText, controlsText, tiltControlText,
      steeringWheelControlText, buttonsControlText, gearText, onText, offText, graphicText, lowText,
      mediumText, highText, unitsText, checkPointModeText, freeModeText, trafficModeText,
      driftModeText, city1, city2, selectText, selectedText, buyText, customizeText, wheelSmokeText,
      saveText, toUnlockText, reachText, orText, fiveDayText, insufficientMoneyText;
  ObjectRef dailyRewardsPanel;  // while shown in the hierarchy, a switch rewrites the claims
  std::vector<ComponentRef<Label>> days;  // the first seven are written, first day at 0
  std::vector<ComponentRef<Label>> winRewardButtonsText;
  ComponentRef<Label> carText;
  ComponentRef<Label> loadingText;

  static constexpr int kDays = 7;

  // Applies the stored language (a missing or unknown code becomes "ENG").
  void onCreate() override;

  void SetTurkish() { SetLanguage("TR"); }
  void SetGerman() { SetLanguage("ALM"); }
  void SetEnglish() { SetLanguage("ENG"); }
  // "Turkish", "German" or the name of any other table's language; anything else is English.
  void changeLanguage(const std::string& language);
  // Stores `code` (an unknown one as "ENG") and writes every label of this component in it.
  void SetLanguage(const std::string& code);
};

}  // namespace qb
