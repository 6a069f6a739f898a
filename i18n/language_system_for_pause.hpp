#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

// The language of a drive's pause menu and, in the first drift arena, of the results captions;
// its controls switch the stored language. Every label names its text by a LocalizedText key.
// The stored choice persists: nothing here resets it when the drive starts.
class languageSystemForPause : public Component {
 public:
  ComponentRef<Label> gamePausedText, resumeTest, restartText, returnToMenuText, languageText,
      creditsText, controlsText, tiltControlText, steeringWheelControlText, buttonsControlText,
      rateUsText, scoreText, moneyEarnedText, highScoreText, loadingText;
  // The one scene whose results captions this component writes; elsewhere they keep the scene's.
  std::string resultsScene = "DriftArena";

  void onCreate() override;

  void SetTurkish() { SetLanguage("TR"); }
  void SetGerman() { SetLanguage("ALM"); }
  void SetEnglish() { SetLanguage("ENG"); }
  void SetLanguage(const std::string& code);
};

}  // namespace qb
