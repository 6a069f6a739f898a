/*
 * Fills a component registry with the driving-scene types, tying a text name to each listed member
 * pointer. Three local helpers split the work by role, and registerDriveComponents is the entry
 * point that calls them. A field entry exposes a data member, an op entry a method that can be
 * bound by name. The strings are separate from the C++ identifiers, so renaming a member leaves
 * its registered name unchanged until the string is edited too.
 */
#include "drive/drive_components.hpp"

#include "drive/car_drifting.hpp"
#include "drive/car_spawner.hpp"
#include "drive/check_settings.hpp"
#include "drive/game_mode_controller.hpp"
#include "drive/game_over_menu.hpp"
#include "drive/para.hpp"
#include "drive/pause_menu.hpp"
#include "platform/engine/component_registry.hpp"

namespace qb {

namespace {

void registerScoring(ComponentRegistry& r) {
  r.add<CarDrifting>("CarDrifting")
      .field("currentDriftPoint", &CarDrifting::currentDriftPoint)
      .field("totalDriftPoint", &CarDrifting::totalDriftPoint)
      .field("earnedMoney", &CarDrifting::earnedMoney)
      .field("pointCoefficient", &CarDrifting::pointCoefficient)
      .field("time", &CarDrifting::time)
      .field("isGameOver", &CarDrifting::isGameOver)
      .field("points", &CarDrifting::points)
      .field("timeLeft", &CarDrifting::timeLeft)
      .field("fallHeight", &CarDrifting::fallHeight)
      .field("returnPosition", &CarDrifting::returnPosition)
      .op("Drifting", &CarDrifting::Drifting)
      .op("GameOverController", &CarDrifting::GameOverController)
      .op("AddDriftPoint", &CarDrifting::AddDriftPoint)
      .op("GetLanguage", &CarDrifting::GetLanguage);

  // isGameOver is listed although the menu overwrites it from the scorer on each update that finds
  // one, so a value set from outside does not last through a run.
  r.add<GameOverMenu>("GameOverMenu")
      .field("resetButton", &GameOverMenu::resetButton)
      .field("VDXCanvas", &GameOverMenu::VDXCanvas)
      .field("gameOverCanvas", &GameOverMenu::gameOverCanvas)
      .field("totalScoreText", &GameOverMenu::totalScoreText)
      .field("highScoreText", &GameOverMenu::highScoreText)
      .field("earnedMoneyText", &GameOverMenu::earnedMoneyText)
      .field("vdxs", &GameOverMenu::vdxs)
      .field("isGameOver", &GameOverMenu::isGameOver)
      .field("restSpeedKmh", &GameOverMenu::restSpeedKmh)
      .op("SetHighScore", &GameOverMenu::SetHighScore);
}

void registerExits(ComponentRegistry& r) {
  // The text registered for the ttus method ends in a letter outside ASCII, so the name to bind
  // differs from the C++ name and the encoding of this source matters. Advertisement, RateUs and
  // Facebook have empty bodies, yet their entries keep the names bindable.
  r.add<PauseMenu>("PauseMenu")
      .field("pauseCanvas", &PauseMenu::pauseCanvas)
      .field("VDXCanvas", &PauseMenu::VDXCanvas)
      .field("gear", &PauseMenu::gear)
      .field("handbrake", &PauseMenu::handbrake)
      .field("loadingScreen", &PauseMenu::loadingScreen)
      .field("pauseOn", &PauseMenu::pauseOn)
      .field("musicToggle", &PauseMenu::musicToggle)
      .field("soundToggle", &PauseMenu::soundToggle)
      .field("tiltControl", &PauseMenu::tiltControl)
      .field("steeringWheelControl", &PauseMenu::steeringWheelControl)
      .field("buttonControl", &PauseMenu::buttonControl)
      .field("controlSprites", &PauseMenu::controlSprites)
      .op("PauseButton", &PauseMenu::PauseButton)
      .op("Resume", &PauseMenu::Resume)
      .op("Restart", &PauseMenu::Restart)
      .op("ReturnMenu", &PauseMenu::ReturnMenu)
      .op("Music", &PauseMenu::Music)
      .op("Sound", &PauseMenu::Sound)
      .op("Control", &PauseMenu::Control)
      .op("dreksiyom", &PauseMenu::dreksiyom)
      .op("ttuş", &PauseMenu::ttus)
      .op("hassasiyet", &PauseMenu::hassasiyet)
      .op("Advertisement", &PauseMenu::Advertisement)
      .op("RateUs", &PauseMenu::RateUs)
      .op("Facebook", &PauseMenu::Facebook);

  // Several names repeat those of PauseMenu but belong to a separate component type. The copied
  // end flag and the leaving flag are private state and have no entry.
  r.add<para>("para")
      .field("VDXCanvas", &para::VDXCanvas)
      .field("pauseOn", &para::pauseOn)
      .op("PauseButton", &para::PauseButton)
      .op("Resume", &para::Resume)
      .op("Restart", &para::Restart)
      .op("ReturnMenu", &para::ReturnMenu)
      .op("Sound", &para::Sound)
      .op("Advertisement", &para::Advertisement)
      .op("RateUs", &para::RateUs)
      .op("Facebook", &para::Facebook);
}

void registerSetUp(ComponentRegistry& r) {
  // The cars list carries a notEmpty rule and is marked required; the other three fields have
  // neither.
  r.add<CarSpawner>("CarSpawner")
      .field("spawnTransform", &CarSpawner::spawnTransform)
      .field("cars", &CarSpawner::cars, rules::notEmpty())
      .required()
      .field("carChanges", &CarSpawner::carChanges)
      .field("car", &CarSpawner::car);

  // No op is listed, because this controller works through its onCreate and onStart overrides
  // alone.
  r.add<GameModeController>("GameModeController")
      .field("checkpointObjects", &GameModeController::checkpointObjects);

  // The lower-case gear is the lever object, the upper-case Gear the operation.
  // CheckSettings::onEnable passes the same text to invoke, so keep the two strings equal.
  r.add<CheckSettings>("CheckSettings")
      .field("targetFrameRate", &CheckSettings::targetFrameRate)
      .field("vSyncCount", &CheckSettings::vSyncCount)
      .field("antiAliasing", &CheckSettings::antiAliasing)
      .field("shadowCascades", &CheckSettings::shadowCascades)
      .field("shadowDistance", &CheckSettings::shadowDistance)
      .field("gear", &CheckSettings::gear)
      .field("gearDelay", &CheckSettings::gearDelay)
      .op("Gear", &CheckSettings::Gear);
}

}  // namespace

void registerDriveComponents(ComponentRegistry& r) {
  registerScoring(r);
  registerExits(r);
  registerSetUp(r);
}

}  // namespace qb
