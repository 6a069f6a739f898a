/*
 * Switches the garage's labels to one language and remembers the choice. A stored code comes in at
 * creation, and a language name from the controls is first turned into a code by changeLanguage.
 * SetLanguage then has the text service resolve the code, stores the result and hands the labels
 * to that service one after another. The texts themselves come from the service, which belongs to
 * the runtime; this class contributes the references and the order.
 */
#include "i18n/language_system.hpp"

#include <initializer_list>

#include "i18n/text_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {

// Passing the stored code through SetLanguage also writes the resolved code back, so the store and
// the labels agree from the start.
void languageSystem::onCreate() { SetLanguage(store().getString("Language")); }

void languageSystem::changeLanguage(const std::string& language) {
  // The two names the controls have always passed hold even when their table is broken.
  if (language == "Turkish") return SetTurkish();
  if (language == "German") return SetGerman();
  // A name without a code gives an empty string here, which the next line replaces with the
  // fallback code.
  const std::string code = textService(runtime()).tables().codeForName(language);
  SetLanguage(code.empty() ? std::string(TextTables::kFallbackCode) : code);
}

void languageSystem::SetLanguage(const std::string& requested) {
  TextService& texts = textService(runtime());
  // From here on the resolved code counts, not the request: it is both stored and shown.
  const std::string code = texts.languageCode(requested);
  // The choice is stored before any label is written.
  store().setString("Language", code);
  auto show = [&](const ComponentRef<Label>& label) {
    texts.show(label.get(), code, "languageSystem", runtime());
  };
  // The list holds pointers, so no reference is copied. A label named neither here nor in the
  // lines after the loop keeps its old text.
  for (const ComponentRef<Label>* label : {&creditsText,
                                           &optionsText,
                                           &driveText,
                                           &garageText,
                                           &moreGamesText,
                                           &aboutUsText,
                                           &settingsText,
                                           &languageText,
                                           &soundText,
                                           &controlsText,
                                           &tiltControlText,
                                           &steeringWheelControlText,
                                           &buttonsControlText,
                                           &gearText,
                                           &onText,
                                           &offText,
                                           &graphicText,
                                           &lowText,
                                           &mediumText,
                                           &highText,
                                           &unitsText,
                                           &checkPointModeText,
                                           &freeModeText,
                                           &trafficModeText,
                                           &driftModeText,
                                           &city1,
                                           &city2,
                                           &loadingText,
                                           &selectText,
                                           &selectedText,
                                           &buyText,
                                           &customizeText,
                                           &wheelSmokeText,
                                           &saveText,
                                           &toUnlockText,
                                           &reachText,
                                           &orText,
                                           &fiveDayText,
                                           &insufficientMoneyText})
    show(*label);
  // Two limits apply: a short list stops at its own size, a long one at kDays, and labels beyond
  // that are left alone.
  for (std::size_t i = 0; i < days.size() && i < kDays; ++i) show(days[i]);
  // Hidden captions are skipped: if the panel opens after a language change, this method has not
  // touched them and must run again to write them.
  if (GameObject* panel = dailyRewardsPanel.get(); panel && panel->activeInHierarchy())
    for (const auto& caption : winRewardButtonsText) show(caption);
  show(carText);
  // The header follows the same rule, tied to the settings panel being visible at the time of the
  // call.
  if (GameObject* panel = settingsPanel.get(); panel && panel->activeInHierarchy())
    show(panelHeaderText);
}

}  // namespace qb
