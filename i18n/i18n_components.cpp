/*
 * Ties the language components to the registry under fixed string names, so that their labels,
 * panels and language switches can be reached by name. The public entry calls one helper for the
 * garage and one for the pause component, whose long chains pair strings with members; the other
 * two components are short enough to be added in place. Nothing is translated here: the registered
 * operations do that on the component itself.
 */
#include "i18n/i18n_components.hpp"

#include "i18n/language_system.hpp"
#include "i18n/language_system_for_ad.hpp"
#include "i18n/language_system_for_pause.hpp"
#include "i18n/localized_text.hpp"
#include "platform/engine/component_registry.hpp"

namespace qb {

namespace {

// A new garage label needs two entries: a field here, so that it can be set by name, and a place
// in languageSystem::SetLanguage, so that it gets its text. With the field alone it would keep the
// text it came with.
void registerGarageLanguage(ComponentRegistry& r) {
  using L = languageSystem;
  // The string and the member pointer are independent: renaming a member does not rename its
  // string, and changing the string breaks whatever refers to it. Lists such as days are bound the
  // same way as single labels.
  r.add<L>("languageSystem")
      .field("settingsPanel", &L::settingsPanel)
      .field("panelHeaderText", &L::panelHeaderText)
      .field("creditsText", &L::creditsText)
      .field("optionsText", &L::optionsText)
      .field("driveText", &L::driveText)
      .field("garageText", &L::garageText)
      .field("moreGamesText", &L::moreGamesText)
      .field("aboutUsText", &L::aboutUsText)
      .field("settingsText", &L::settingsText)
      .field("languageText", &L::languageText)
      .field("soundText", &L::soundText)
      .field("controlsText", &L::controlsText)
      .field("tiltControlText", &L::tiltControlText)
      .field("steeringWheelControlText", &L::steeringWheelControlText)
      .field("buttonsControlText", &L::buttonsControlText)
      .field("gearText", &L::gearText)
      .field("onText", &L::onText)
      .field("offText", &L::offText)
      .field("graphicText", &L::graphicText)
      .field("lowText", &L::lowText)
      .field("mediumText", &L::mediumText)
      .field("highText", &L::highText)
      .field("unitsText", &L::unitsText)
      .field("checkPointModeText", &L::checkPointModeText)
      .field("freeModeText", &L::freeModeText)
      .field("trafficModeText", &L::trafficModeText)
      .field("driftModeText", &L::driftModeText)
      .field("city1", &L::city1)
      .field("city2", &L::city2)
      .field("selectText", &L::selectText)
      .field("selectedText", &L::selectedText)
      .field("buyText", &L::buyText)
      .field("customizeText", &L::customizeText)
      .field("wheelSmokeText", &L::wheelSmokeText)
      .field("saveText", &L::saveText)
      .field("toUnlockText", &L::toUnlockText)
      .field("reachText", &L::reachText)
      .field("orText", &L::orText)
      .field("fiveDayText", &L::fiveDayText)
      .field("insufficientMoneyText", &L::insufficientMoneyText)
      .field("dailyRewardsPanel", &L::dailyRewardsPanel)
      .field("days", &L::days)
      .field("winRewardButtonsText", &L::winRewardButtonsText)
      .field("carText", &L::carText)
      .field("loadingText", &L::loadingText)
      .op("SetTurkish", &L::SetTurkish)
      .op("SetGerman", &L::SetGerman)
      .op("SetEnglish", &L::SetEnglish)
      .op("changeLanguage", &L::changeLanguage)
      .op("SetLanguage", &L::SetLanguage);
}

// Several names recur from the garage, such as languageText and loadingText, but they are members
// of another class and are bound separately.
void registerPauseLanguage(ComponentRegistry& r) {
  using P = languageSystemForPause;
  // Unlike the garage component, this one registers no changeLanguage, so a language is picked by
  // one of the three fixed operations or by SetLanguage.
  r.add<P>("languageSystemForPause")
      .field("gamePausedText", &P::gamePausedText)
      .field("resumeTest", &P::resumeTest)
      .field("restartText", &P::restartText)
      .field("returnToMenuText", &P::returnToMenuText)
      .field("languageText", &P::languageText)
      .field("creditsText", &P::creditsText)
      .field("controlsText", &P::controlsText)
      .field("tiltControlText", &P::tiltControlText)
      .field("steeringWheelControlText", &P::steeringWheelControlText)
      .field("buttonsControlText", &P::buttonsControlText)
      .field("rateUsText", &P::rateUsText)
      .field("scoreText", &P::scoreText)
      .field("moneyEarnedText", &P::moneyEarnedText)
      .field("highScoreText", &P::highScoreText)
      .field("loadingText", &P::loadingText)
      .field("resultsScene", &P::resultsScene)
      .op("SetTurkish", &P::SetTurkish)
      .op("SetGerman", &P::SetGerman)
      .op("SetEnglish", &P::SetEnglish)
      .op("SetLanguage", &P::SetLanguage);
}

}  // namespace

void registerI18nComponents(ComponentRegistry& r) {
  r.add<LocalizedText>("LocalizedText").field("key", &LocalizedText::key);
  registerGarageLanguage(r);
  registerPauseLanguage(r);
  // Added with neither fields nor operations, so this registration offers nothing on it to set or
  // call by name.
  r.add<languageSystemForAd>("languageSystemForAd");
}

}  // namespace qb
