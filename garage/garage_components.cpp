// The garage's component types: their scene fields and bindable operations.

#include <nlohmann/json.hpp>

#include "garage/build_car_system.hpp"
#include "garage/car_info.hpp"
#include "garage/car_select_system.hpp"
#include "garage/color_change_system.hpp"
#include "garage/menu_script.hpp"
#include "garage/savebox_controller.hpp"
#include "garage/showroom.hpp"
#include "garage/singleton_music.hpp"
#include "platform/engine/component_registry.hpp"

namespace qb {

namespace {

// Reads the colour as a name or as its catalogue number, so "Green" and 1 give the same result.
// The returned text is the error message; on that path the field keeps the value it had.
std::optional<std::string> readPackageType(CarInfo& info, const nlohmann::json& j, BuildContext&) {
  // The JSON library's comparison is false between a string and a number, so each form can be
  // tested without checking the type first. The string "0" therefore matches neither form and is
  // refused.
  if (j == "Red" || j == 0)
    info.neededPackageType = CarPackageType::Red;
  else if (j == "Green" || j == 1)
    info.neededPackageType = CarPackageType::Green;
  else if (j == "Blue" || j == 2)
    info.neededPackageType = CarPackageType::Blue;
  else
    return "expected \"Red\", \"Green\" or \"Blue\"";
  // An empty optional means the value was accepted.
  return std::nullopt;
}

// Binds the menu's members to the names a scene uses for them. The text and the member pointer are
// separate: a member can be renamed freely in C++, but changing the text cuts off the scenes that
// use it.
void registerMenuScript(ComponentRegistry& r) {
  using M = MenuScript;
  // The four view flags are fields because onStart does not set them, so the scene decides which
  // view comes first. With all of them false, onUpdate moves no camera. The carousel and the music
  // player are not listed, since onStart looks them up. "CloseVDX" must keep its spelling:
  // SaveCustomize passes the same text to invoke(). Some operations take an argument, such as
  // OpenScene with a level name and setQualityLevel with a number, so their signatures matter to
  // whatever is bound to them.
  r.add<M>("MenuScript")
      .field("sceneCamera", &M::sceneCamera)
      .field("firstCamTransform", &M::firstCamTransform)
      .field("garageCameraTransform", &M::garageCameraTransform)
      .field("customizeCamTransform", &M::customizeCamTransform)
      .field("wheelSmokeTransform", &M::wheelSmokeTransform)
      .field("cameraAnimator", &M::cameraAnimator)
      .field("cameraAnimatorComponent", &M::cameraAnimatorComponent)
      .field("garageOn", &M::garageOn)
      .field("menuOn", &M::menuOn)
      .field("customizeOn", &M::customizeOn)
      .field("smokeOn", &M::smokeOn)
      .field("buttons", &M::buttons)
      .field("arkaplan", &M::arkaplan)
      .field("garageMenu", &M::garageMenu)
      .field("optionsMenu", &M::optionsMenu)
      .field("infoMenu", &M::infoMenu)
      .field("gameModeMenu", &M::gameModeMenu)
      .field("mapSelectMenu", &M::mapSelectMenu)
      .field("customizeMenu", &M::customizeMenu)
      .field("dailyRewardPanel", &M::dailyRewardPanel)
      .field("dailyRewardButton", &M::dailyRewardButton)
      .field("advertisementPanel", &M::advertisementPanel)
      .field("backButton", &M::backButton)
      .field("insufficientMoneyText", &M::insufficientMoneyText)
      .field("panelHeaderText", &M::panelHeaderText)
      .field("facebookAddress", &M::facebookAddress)
      .field("moreGamesAddress", &M::moreGamesAddress)
      .field("selectSpoilerButton", &M::selectSpoilerButton)
      .field("arrowButtons", &M::arrowButtons)
      .field("colors", &M::colors)
      .field("palette", &M::palette)
      .field("saveButton", &M::saveButton)
      .field("wheelSmokeButton", &M::wheelSmokeButton)
      .field("wheelSmokeButtonTransform", &M::wheelSmokeButtonTransform)
      .field("selectSpoilerButtonTransform", &M::selectSpoilerButtonTransform)
      .field("musicToggle", &M::musicToggle)
      .field("soundToggle", &M::soundToggle)
      .field("tiltControl", &M::tiltControl)
      .field("steeringWheelControl", &M::steeringWheelControl)
      .field("buttonControl", &M::buttonControl)
      .field("controlSprites", &M::controlSprites)
      .field("gearChangerSlider", &M::gearChangerSlider)
      .field("KMHChangerText", &M::KMHChangerText)
      .op("Garage", &M::Garage)
      .op("Back", &M::Back)
      .op("BackToMainMenu", &M::BackToMainMenu)
      .op("Drive", &M::Drive)
      .op("FreeMode", &M::FreeMode)
      .op("TrafficMode", &M::TrafficMode)
      .op("CheckpointMode", &M::CheckpointMode)
      .op("OpenScene", &M::OpenScene)
      .op("DriftMode", &M::DriftMode)
      .op("DriftMode2", &M::DriftMode2)
      .op("DriftMode3", &M::DriftMode3)
      .op("Options", &M::Options)
      .op("Credits", &M::Credits)
      .op("DailyRewardHeaderText", &M::DailyRewardHeaderText)
      .op("Facebook", &M::Facebook)
      .op("MoreGames", &M::MoreGames)
      .op("Customize", &M::Customize)
      .op("SelectSpoiler", &M::SelectSpoiler)
      .op("ShowSmokeColor", &M::ShowSmokeColor)
      .op("SaveCustomize", &M::SaveCustomize)
      .op("CloseVDX", &M::CloseVDX)
      .op("Music", &M::Music)
      .op("Sound", &M::Sound)
      .op("Control", &M::Control)
      .op("GearChanger", &M::GearChanger)
      .op("setQualityLevel", &M::setQualityLevel)
      .op("KMHChanger", &M::KMHChanger);
}

// Registers the purchase widgets, the carousel and the two per-car data types that the catalogue
// fills. They work together: CarSelectSystem reads CarInfo to decide which of the
// SaveboxController's rows to show.
void registerCatalogueTypes(ComponentRegistry& r) {
  using S = SaveboxController;
  // CheckRequirements shows neededPackageText, or else neededMoneyText, neededKmText, reachText
  // and reachMoneyIcon, so these five have to be bound to the matching widgets.
  r.add<S>("SaveboxController")
      .field("startingMoney", &S::startingMoney)
      .field("lockImage", &S::lockImage)
      .field("requirementsPanel", &S::requirementsPanel)
      .field("selectButton", &S::selectButton)
      .field("buyButton", &S::buyButton)
      .field("customizeButton", &S::customizeButton)
      .field("selectedIcon", &S::selectedIcon)
      .field("colors", &S::colors)
      .field("neededMoneyText", &S::neededMoneyText)
      .field("neededKmText", &S::neededKmText)
      .field("neededPackageText", &S::neededPackageText)
      .field("reachText", &S::reachText)
      .field("reachMoneyIcon", &S::reachMoneyIcon)
      .field("moneyText", &S::moneyText)
      .field("kmText", &S::kmText)
      .field("giftCarText", &S::giftCarText)
      .field("insufficientMoneyText", &S::insufficientMoneyText)
      .field("customizeMenu", &S::customizeMenu)
      .op("BuyCar", &S::BuyCar)
      .op("SelectCar", &S::SelectCar)
      .op("GiftCar", &S::GiftCar);
  using C = CarSelectSystem;
  // The order of `cars` matters, because the stored selection is an index into it. currentCar,
  // menuScript and buildCarSystem are left out, as they are set while the garage runs. The two
  // arrow operations take the "Car" or "Spoiler" text that step() falls back on when neither view
  // flag is set.
  r.add<C>("CarSelectSystem")
      .field("cars", &C::cars)
      .field("saveboxController", &C::saveboxController)
      .op("ShowSelectedCar", &C::ShowSelectedCar)
      .op("LeftArrowButton", &C::LeftArrowButton)
      .op("RightArrowButton", &C::RightArrowButton)
      .op("CheckRequirements", &C::CheckRequirements);
  // The package colour goes through its own reader because it may be written in two forms; the
  // other two fields bind directly.
  r.add<CarInfo>("CarInfo")
      .field("neededPackageType", "\"Red\", \"Green\" or \"Blue\"", readPackageType)
      .field("packageQuantity", &CarInfo::packageQuantity)
      .field("canBeBoughtWithPackage", &CarInfo::canBeBoughtWithPackage);
  // MenuScript::currentCarHasSpoiler reads this flag from the car object itself, so the component
  // belongs there and not on a child.
  r.add<hasSpoiler>("hasSpoiler").field("Spoiler", &hasSpoiler::Spoiler);
}

}  // namespace

// Adds the garage's types to the registry it is given, one helper for each of the larger groups
// and the rest in place.
void registerGarageComponents(ComponentRegistry& r) {
  registerMenuScript(r);
  registerCatalogueTypes(r);
  using B = BuildCarSystem;
  // Where a car carries this component is flexible: the carousel and the menu search the car and
  // its children for it. currentSpoiler is not a field, so a scene cannot preset the variant.
  r.add<B>("BuildCarSystem")
      .field("spoilers", &B::spoilers)
      .op("nextSpoiler", &B::nextSpoiler)
      .op("backSpoiler", &B::backSpoiler)
      .op("ShowSelectedSpoiler", &B::ShowSelectedSpoiler);
  using K = ColorChangeSystem;
  // `colors` may be left out, in which case onCreate takes the catalogue's paints. `materials` is
  // indexed by car and so must follow the order of the carousel's `cars`. PickerCallback is the
  // bound form of the picker, as it takes text; pickerColor takes a ready Color and stays internal
  // to C++ callers.
  r.add<K>("ColorChangeSystem")
      .field("menuScript", &K::menuScript)
      .field("script", &K::script)
      .field("materials", &K::materials)
      .field("colors", &K::colors)
      .field("spoilerMaterials", &K::spoilerMaterials)
      .field("palette", &K::palette)
      .op("changeColor", &K::changeColor)
      .op("PickerCallback", &K::PickerCallback);
  // Has nothing to set or bind, but still needs its name registered.
  r.add<SingletonMusic>("SingletonMusic");
  // Hands the same registry on, so the caller does not have to register the showroom separately.
  registerShowroomComponents(r);
}

}  // namespace qb
