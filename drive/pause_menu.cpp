/*
 * Runs the in-drive pause screen around one flag, pauseOn. The Escape key and the buttons change
 * it, and onUpdate passes it on to the pause service and both canvases. Restart and ReturnMenu
 * share leaveTo, which lifts the pause before loading. Steering choices go through applyMode,
 * which updates the vehicle settings and the button images, and the chosen text is stored under
 * ControlType.
 */
#include "drive/pause_menu.hpp"

#include "drive/car_drifting.hpp"
#include "drive/scene_names.hpp"
#include "drive/show.hpp"
#include "drive/steering_mode.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"

namespace qb {

void PauseMenu::onStart() {
  setShown(gear, false);
  pauseOn = false;
  GameObject* car = playerCars(runtime()).object();
  playerCar = car ? car->handle() : ObjectRef();
  driftingScript = ComponentRef<CarDrifting>(car ? car->getComponent<CarDrifting>() : nullptr);
  // Brings settings and button images in line with the stored mode; the same text is written back.
  Control(store().getString("ControlType"));
  if (isDriftArena(runtime().sceneName()) && handbrake && gear) placeWidgetLike(*handbrake, *gear);
  GameObject* player = runtime().findWithTag("Music");
  music = ComponentRef<AudioSource>(player ? player->getComponent<AudioSource>() : nullptr);
}

void PauseMenu::onUpdate() {
  if (runtime().input().keyDown(Key::Escape)) pauseOn = !pauseOn;
  // Sent on every update, so the button handlers need only change the flag.
  pauseService(runtime()).set(PauseReason::Menu, pauseOn);
  setShown(VDXCanvas, !pauseOn);
  setShown(pauseCanvas, pauseOn);
}

void PauseMenu::onDisable() {
  // A pause screen that goes away (the scene ends) takes its pause with it.
  if (pauseOn) pauseService(runtime()).set(PauseReason::Menu, false);
}

void PauseMenu::PauseButton() {
  pauseOn = true;
  setShown(VDXCanvas, false);
}

void PauseMenu::Resume() {
  pauseOn = false;
  setShown(VDXCanvas, true);
}

void PauseMenu::leaveTo(const std::string& scene) {
  pauseService(runtime()).set(PauseReason::Menu, false);
  setShown(loadingScreen, true);
  // Cleared so that a later onUpdate or onDisable does not act on the old pause.
  pauseOn = false;
  runtime().loadScene(scene);
}

void PauseMenu::Restart() { leaveTo(runtime().sceneName()); }

void PauseMenu::ReturnMenu() { leaveTo(std::string(kGarageScene)); }

void PauseMenu::Music() {
  AudioSource* source = music.get();
  if (!source || !musicToggle) return;
  // The toggle works as a mute switch: on pauses the music, off plays it.
  if (musicToggle->isOn) {
    source->pause();
  } else {
    source->play();
  }
}

void PauseMenu::Sound() {
  if (soundToggle) pauseService(runtime()).set(PauseReason::SoundOff, soundToggle->isOn);
}

void PauseMenu::applyMode(const SteeringMode& mode) {
  applyControlType(vehicleSettings(runtime()), mode.controlType);
  const ComponentRef<Button>* buttons[] = {&tiltControl, &steeringWheelControl, &buttonControl};
  for (int i = 0; i < 3; ++i) {
    Button* b = buttons[i]->get();
    // The wheel mode gives 0, 3, 4: tilt not chosen, wheel chosen, buttons not chosen. An index
    // beyond the sprite list leaves that button's image as it is.
    const auto sprite = static_cast<std::size_t>(mode.images[i]);
    if (b && sprite < controlSprites.size()) b->image = controlSprites[sprite];
  }
}

void PauseMenu::Control(const std::string& controlType) {
  // A text that names no mode leaves settings and images alone but is still stored.
  if (auto mode = steeringModeNamed(controlType)) applyMode(*mode);
  store().setString("ControlType", controlType);
}

// The mode applied is fixed; the argument decides only the text stored. The next two methods work
// the same way.
void PauseMenu::dreksiyom(const std::string& controlType) {
  applyMode(kSteeringWheelMode);
  store().setString("ControlType", controlType);
}

void PauseMenu::ttus(const std::string& controlType) {
  applyMode(kButtonsMode);
  store().setString("ControlType", controlType);
}

void PauseMenu::hassasiyet(const std::string& controlType) {
  applyMode(kTiltMode);
  store().setString("ControlType", controlType);
}

}  // namespace qb
