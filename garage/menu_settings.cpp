// The settings panel's operations of the garage menu: music, sound, steering, gear lever,
// graphics quality and speed unit. Each choice is stored at once.

#include <string>

#include "drive/steering_mode.hpp"
#include "garage/menu_script.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "state/saved_keys.hpp"

namespace qb {

void MenuScript::readBackSettings() {
  if (Slider* s = gearChangerSlider.get()) s->setValue(store().getInt(keys::kGear) != 0 ? 1 : 0);
  if (Label* l = KMHChangerText.get())
    l->text = store().getString(keys::kUnits) == "MPH" ? "MPH" : "KMH";
  Control(store().getString(keys::kControlType));
}

void MenuScript::Music() {
  const bool muted = musicToggle && musicToggle->isOn;
  if (AudioSource* source = music.get()) {
    if (muted)
      source->pause();
    else
      source->play();
  }
  store().setInt(keys::kMusic, muted ? 1 : 0);
}

void MenuScript::Sound() {
  const bool muted = soundToggle && soundToggle->isOn;
  pauseService(runtime()).set(PauseReason::SoundOff, muted);
  store().setInt(keys::kSound, muted ? 1 : 0);
}

void MenuScript::applySteeringMode(const SteeringMode& mode) {
  applyControlType(vehicleSettings(runtime()), mode.controlType);
  const ComponentRef<Button>* targets[] = {&tiltControl, &steeringWheelControl, &buttonControl};
  for (int i = 0; i < 3; ++i) {
    Button* b = targets[i]->get();
    const auto sprite = static_cast<std::size_t>(mode.images[static_cast<std::size_t>(i)]);
    if (b && sprite < controlSprites.size()) b->image = controlSprites[sprite];
  }
}

void MenuScript::Control(const std::string& controlType) {
  // Any other text changes neither the steering nor the images, and is stored as it is.
  if (auto mode = steeringModeNamed(controlType)) applySteeringMode(*mode);
  store().setString(keys::kControlType, controlType);
}

void MenuScript::GearChanger() {
  const Slider* slider = gearChangerSlider.get();
  if (!slider) return;
  const bool lever = slider->value != 0;
  log().write(lever ? "gear olacak" : "gear olmayacak");
  store().setInt(keys::kGear, lever ? 1 : 0);
}

void MenuScript::setQualityLevel(int whichLevel) {
  Display& display = runtime().display();
  display.setQualityLevel(whichLevel);
  store().setInt(keys::kQualityLevel, whichLevel);
  const int w = store().getInt(keys::kScreenWidth);
  const int h = store().getInt(keys::kScreenHeight);
  const int reqW = whichLevel == 0 ? w / 2 : w;
  const int reqH = whichLevel == 0 ? h / 2 : h;
  // No native size was recorded (or it halves to nothing): keep the current resolution rather
  // than ask for an empty screen.
  if (reqW <= 0 || reqH <= 0) {
    log().write("No screen size recorded; the resolution stays as it is");
    return;
  }
  display.requestResolution(reqW, reqH, true);
}

void MenuScript::KMHChanger() {
  const bool wasMph = store().getString(keys::kUnits) == "MPH";
  if (Label* l = KMHChangerText.get()) l->text = wasMph ? "KMH" : "MPH";
  vehicleSettings(runtime()).speedUnit = wasMph ? SpeedUnit::Kmh : SpeedUnit::Mph;
  store().setString(keys::kUnits, wasMph ? "KMH" : "MPH");
}

}  // namespace qb
