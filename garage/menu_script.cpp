/*
 * Runs the garage's views as a small state machine held in four flags. The operations change the
 * flags and show or hide panels at once, while onUpdate reads the flags each frame to set the
 * header and ease the camera towards the view's viewpoint. smokeOn is a sub-state of customizeOn,
 * not a view beside it. Driving modes are remembered in separate flags until OpenScene picks the
 * scene to load.
 */
#include "garage/menu_script.hpp"

#include <limits>

#include "garage/car_select_system.hpp"
#include "garage/garage_texts.hpp"
#include "garage/shown.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/links/link_opener.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {
constexpr float kGlideTime = 0.3f;   // s, the camera's smoothing time
constexpr float kMenuTurn = 2.0f;    // 1/s, rotation rate of the garage and main-menu views
constexpr float kCustomTurn = 3.0f;  // 1/s, rotation rate of the customisation view
}  // namespace

void MenuScript::onCreate() { readBackSettings(); }

void MenuScript::onStart() {
  // Clears the modes together with the stored checkpoint flag below, so that both start out
  // agreeing.
  isTrafficMode = isFreeMode = isCheckpointMode = false;
  setShown(optionsMenu, false);
  setShown(infoMenu, false);
  setShown(garageMenu, false);
  setShown(backButton, false);
  // Places the camera without a glide; its rotation is left as it is.
  if (GameObject* cam = sceneCamera.get())
    if (const GameObject* first = firstCamTransform.get()) cam->setPosition(first->position());
  carSelectSystem = ComponentRef<CarSelectSystem>(object().getComponent<CarSelectSystem>());
  store().setInt(keys::kCheckPointMode, 0);

  GameObject* player = runtime().findWithTag("Music");
  music = ComponentRef<AudioSource>(player ? player->getComponent<AudioSource>() : nullptr);
  // A change made here runs the toggle's handler, which applies the stored mute again.
  if (Toggle* t = musicToggle.get()) t->setIsOn(store().getInt(keys::kMusic) != 0);
  if (Toggle* t = soundToggle.get()) t->setIsOn(store().getInt(keys::kSound) != 0);
}

void MenuScript::setHeader(const std::string& text) {
  if (Label* header = panelHeaderText.get()) header->text = text;
}

// Moves one frame's step towards the target. The position is spring-smoothed with no speed limit,
// and `vel` carries over between frames and views, so a change of target bends the motion instead
// of restarting it. The rotation covers a share of the remaining angle: at rate 2 and 60 frames a
// second, about 1/30 per frame, which slows as it nears the target.
void MenuScript::glide(const ObjectRef& target, float turnRate) {
  GameObject* cam = sceneCamera.get();
  const GameObject* to = target.get();
  if (!cam || !to) return;
  const float dt = deltaTime();
  cam->setPosition(smoothDamp(cam->position(), to->position(), vel, kGlideTime,
                              std::numeric_limits<float>::infinity(), dt));
  cam->setRotation(slerp(cam->rotation(), to->rotation(), turnRate * dt));
}

void MenuScript::onUpdate() {
  if (visible(buttons) && !visible(optionsMenu) && !visible(infoMenu)) setShown(backButton, false);
  // This and the two view blocks below each need the other two flags off, so at most one of them
  // glides the camera in a frame. An operation that sets one flag has to clear the others, or the
  // camera stops.
  if (garageOn && !menuOn && !customizeOn) {
    setHeader(garageText(*this, garageHeaderKey(GarageHeader::Garage)));
    if (GameObject* o = cameraAnimator.get())
      if (Component* animation = o->getComponentByType(cameraAnimatorComponent))
        animation->setEnabled(false);
    glide(garageCameraTransform, kMenuTurn);
  }
  if (menuOn && !garageOn && !customizeOn) {
    // The header is rewritten every frame, so panels with a header of their own must be excepted
    // or the title would replace it.
    if (!visible(optionsMenu) && !visible(infoMenu) && !visible(dailyRewardPanel))
      setHeader(garageText(*this, garageHeaderKey(GarageHeader::Title)));
    glide(firstCamTransform, kMenuTurn);
  }
  if (customizeOn && !menuOn && !garageOn) {
    setHeader(garageText(*this, garageHeaderKey(GarageHeader::Customize)));
    glide(smokeOn ? wheelSmokeTransform : customizeCamTransform, kCustomTurn);
  }
  if (runtime().input().keyDown(Key::Escape)) {
    Back();
    // Back() does not handle the daily reward panel, so the key closes it here, after the ordinary
    // step back.
    if (visible(dailyRewardPanel)) {
      setShown(dailyRewardPanel, false);
      setShown(buttons, true);
      setShown(dailyRewardButton, true);
      DailyRewardHeaderText("Off");
    }
  }
}

void MenuScript::Garage() {
  garageOn = true;
  menuOn = false;
  setShown(arkaplan, false);
  setShown(garageMenu, true);
  setShown(buttons, false);
  setShown(backButton, true);
  // Back() shows the stored car but leaves currentCar on the one last browsed. Without this reset,
  // after browsing to car 3 with car 1 stored, the next arrow would hide car 3 and leave car 1
  // showing beside the new one.
  if (CarSelectSystem* carousel = carSelectSystem.get())
    carousel->currentCar = store().getInt(keys::kSelectedCar);
}

// Takes two independent steps, so one call can both leave a view and close a panel. Within each
// step the first match wins. Wheel-smoke editing is tested before plain customisation because
// customizeOn is set in both; the other order would skip a level and return straight to the
// garage.
void MenuScript::Back() {
  // The view step.
  if (garageOn) {
    garageOn = false;
    menuOn = true;
    setShown(garageMenu, false);
    setShown(buttons, true);
    setShown(dailyRewardButton, true);
    setShown(insufficientMoneyText, false);
    if (CarSelectSystem* carousel = carSelectSystem.get()) carousel->ShowSelectedCar();
  } else if (customizeOn && smokeOn) {
    // Leaving wheel-smoke editing keeps the unsaved colour and the controller running.
    if (CarController* car = currentController()) {
      car->setWheelSmokePreview(false);
      car->setExhaustFlamePreview(false);
    }
    spoilerWidgetRule();
    setShown(saveButton, false);
    setShown(wheelSmokeButton, true);
    smokeOn = false;
    setShown(customizeMenu, false);
  } else if (customizeOn) {
    setShown(customizeMenu, false);
    customizeOn = false;
    garageOn = true;
    menuOn = false;
    // A car without spoilers had its arrows hidden in customisation, and the carousel needs them
    // again.
    setShown(arrowButtons, true);
  }

  // The panel step: the first open panel closes.
  if (visible(infoMenu)) {
    setShown(buttons, true);
    setShown(infoMenu, false);
    setShown(dailyRewardButton, true);
    setHeader(garageText(*this, garageHeaderKey(GarageHeader::Title)));
  } else if (visible(optionsMenu)) {
    setShown(buttons, true);
    setShown(optionsMenu, false);
    setShown(dailyRewardButton, true);
    setHeader(garageText(*this, garageHeaderKey(GarageHeader::Title)));
  } else if (visible(gameModeMenu)) {
    setShown(gameModeMenu, false);
    setShown(buttons, true);
    setShown(dailyRewardButton, true);
  } else if (visible(mapSelectMenu)) {
    setShown(gameModeMenu, true);
    setShown(mapSelectMenu, false);
    // Returning to the mode choice drops the mode picked before; the setters do not clear one
    // another, so an old choice would otherwise linger.
    isFreeMode = isCheckpointMode = isTrafficMode = false;
    store().setInt(keys::kCheckPointMode, 0);
  } else if (visible(advertisementPanel)) {
    setShown(advertisementPanel, false);
  }
}

void MenuScript::BackToMainMenu() {
  Back();
  setShown(arkaplan, true);
}

void MenuScript::Drive() {
  setShown(buttons, false);
  setShown(gameModeMenu, true);
}

void MenuScript::FreeMode() { isFreeMode = true; }
void MenuScript::TrafficMode() { isTrafficMode = true; }

void MenuScript::CheckpointMode() {
  // Written to the store as well as the flag, so the choice outlasts this component.
  store().setInt(keys::kCheckPointMode, 1);
  isCheckpointMode = true;
}

// Of the mode flags, traffic alone changes the scene: "City" becomes "City With Traffic". A name
// other than the two listed loads nothing.
void MenuScript::OpenScene(const std::string& levelName) {
  if (levelName == "City")
    runtime().loadScene(isTrafficMode ? "City With Traffic" : "City");
  else if (levelName == "City2")
    runtime().loadScene(isTrafficMode ? "City2 With Traffic" : "City2");
}

void MenuScript::DriftMode() { runtime().loadScene("DriftArena"); }
void MenuScript::DriftMode2() { runtime().loadScene("DriftArena1"); }
void MenuScript::DriftMode3() { runtime().loadScene("DriftArena2"); }

void MenuScript::Options() {
  setShown(buttons, false);
  setShown(optionsMenu, true);
  setShown(backButton, true);
  // Set once; onUpdate leaves it alone while the options panel is visible.
  setHeader(garageText(*this, garageHeaderKey(GarageHeader::Settings)));
}

void MenuScript::Credits() {
  setShown(buttons, false);
  setShown(infoMenu, true);
  setShown(backButton, true);
  setHeader(garageText(*this, garageHeaderKey(GarageHeader::Developers)));
}

void MenuScript::DailyRewardHeaderText(const std::string& text) {
  // Exactly "On" selects the reward header; other text, such as the "Off" from onUpdate, restores
  // the title.
  setHeader(garageText(
      *this, garageHeaderKey(text == "On" ? GarageHeader::DailyReward : GarageHeader::Title)));
}

void MenuScript::Facebook() { linkOpener(runtime()).open(facebookAddress); }
void MenuScript::MoreGames() { linkOpener(runtime()).open(moreGamesAddress); }

}  // namespace qb
