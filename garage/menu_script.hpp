#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class CarController;
class CarSelectSystem;
struct SteeringMode;

// The garage's menus: which of four views is on screen (main menu, carousel, customisation,
// wheel-smoke editing), the camera's glide to that view's viewpoint, the panels, the header, the
// back key, the chosen driving mode and the scene loads. It also carries the customisation
// operations (menu_customize.cpp) and the settings panel's (menu_settings.cpp).
class MenuScript : public Component {
 public:
  // --- navigation ---
  ComponentRef<CarSelectSystem> carSelectSystem;  // on the same object, found at the start
  ObjectRef sceneCamera;
  ObjectRef firstCamTransform, garageCameraTransform, customizeCamTransform, wheelSmokeTransform;
  // The camera's own animation: `cameraAnimator` names the object, `cameraAnimatorComponent` the
  // type of the component switched off in the garage view.
  ObjectRef cameraAnimator;
  std::string cameraAnimatorComponent;
  bool garageOn = false, menuOn = false, customizeOn = false, smokeOn = false;
  ObjectRef buttons, arkaplan, garageMenu, optionsMenu, infoMenu, gameModeMenu, mapSelectMenu;
  ObjectRef customizeMenu, dailyRewardPanel, dailyRewardButton, advertisementPanel, backButton;
  ObjectRef insufficientMoneyText;
  ComponentRef<Label> panelHeaderText;
  std::string facebookAddress;   // the game's social-network page
  std::string moreGamesAddress;  // the app-store page of the studio's games

  // --- customisation ---
  ObjectRef selectSpoilerButton;  // tinted image with a child label
  ObjectRef arrowButtons, colors, palette, saveButton, wheelSmokeButton;
  ObjectRef wheelSmokeButtonTransform, selectSpoilerButtonTransform;

  // --- settings ---
  ComponentRef<Toggle> musicToggle, soundToggle;  // on: muted
  ComponentRef<AudioSource> music;                // the kept music player, found at the start
  ComponentRef<Button> tiltControl, steeringWheelControl, buttonControl;
  std::vector<std::string> controlSprites;  // tilt, tilt chosen, wheel, wheel chosen, buttons,
                                            // buttons chosen
  ComponentRef<Slider> gearChangerSlider;   // 0 gear lever off, 1 on
  ComponentRef<Label> KMHChangerText;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void Garage();
  void Back();
  void BackToMainMenu();
  void Drive();
  void FreeMode();
  void TrafficMode();
  void CheckpointMode();
  void OpenScene(const std::string& levelName);
  void DriftMode();
  void DriftMode2();
  void DriftMode3();
  void Options();
  void Credits();
  void DailyRewardHeaderText(const std::string& text);
  void Facebook();
  void MoreGames();

  void Customize();
  void SelectSpoiler();
  // The select-spoiler button's tint and label: `color` 1 when the variant shown is the stored
  // one, `remove` 1 when it is variant 0.
  void selectedSpoiler(int color, int remove);
  void ShowSmokeColor();
  void SaveCustomize();
  void CloseVDX();

  void Music();
  void Sound();
  void Control(const std::string& controlType);
  void GearChanger();
  void setQualityLevel(int whichLevel);
  void KMHChanger();

  bool trafficMode() const { return isTrafficMode; }
  bool checkpointMode() const { return isCheckpointMode; }
  bool freeMode() const { return isFreeMode; }

 private:
  void glide(const ObjectRef& target, float turnRate);
  void setHeader(const std::string& text);
  void spoilerWidgetRule();
  bool currentCarHasSpoiler() const;
  CarController* currentController() const;
  void readBackSettings();
  void applySteeringMode(const SteeringMode& mode);

  Vec3 vel{};  // the camera glide's velocity, m/s, kept between frames
  bool isFreeMode = false, isCheckpointMode = false, isTrafficMode = false;
};

}  // namespace qb
