/*
 * Writes a drive's captions in the stored language. Creation and the language controls share one
 * path, SetLanguage, which settles the code, stores it and then passes each label to the text
 * service.
 */
#include "i18n/language_system_for_pause.hpp"

#include <initializer_list>

#include "i18n/text_service.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {

void languageSystemForPause::onCreate() { SetLanguage(store().getString("Language")); }

void languageSystemForPause::SetLanguage(const std::string& requested) {
  TextService& texts = textService(runtime());
  // An unknown code becomes "ENG" here, and that is what gets stored, so creation alone can
  // already replace an unusable stored value.
  const std::string code = texts.languageCode(requested);
  // The choice is stored before any label is written.
  store().setString("Language", code);
  auto show = [&](const ComponentRef<Label>& label) {
    texts.show(label.get(), code, "languageSystemForPause", runtime());
  };
  for (const ComponentRef<Label>* label :
       {&gamePausedText, &resumeTest, &restartText, &returnToMenuText, &languageText, &creditsText,
        &controlsText, &tiltControlText, &steeringWheelControlText, &buttonsControlText,
        &rateUsText, &loadingText})
    show(*label);
  if (runtime().sceneName() != resultsScene) return;
  for (const ComponentRef<Label>* label : {&scoreText, &moneyEarnedText, &highScoreText})
    show(*label);
}

}  // namespace qb
