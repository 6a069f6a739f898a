#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class CarDrifting;
struct SteeringMode;

// The pause screen of the driving scenes: freezes game time while up, offers resume, restart and
// the way back to the garage, mutes music and sound for the drive, and switches the steering mode.
class PauseMenu : public Component {
 public:
  ObjectRef pauseCanvas;
  ObjectRef VDXCanvas;  // the on-screen driving controls
  ObjectRef gear;       // gear lever of the driving controls
  ObjectRef handbrake;  // handbrake button; takes the gear lever's place in the arenas
  ObjectRef loadingScreen;
  bool pauseOn = false;
  ComponentRef<Toggle> musicToggle, soundToggle;
  ComponentRef<Button> tiltControl, steeringWheelControl, buttonControl;
  // Mode button sprites: tilt, tilt chosen, wheel, wheel chosen, buttons, buttons chosen.
  std::vector<std::string> controlSprites;

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  void PauseButton();
  void Resume();
  void Restart();
  void ReturnMenu();
  void Music();
  void Sound();
  void Control(const std::string& controlType);
  void dreksiyom(const std::string& controlType);   // steering wheel
  void ttus(const std::string& controlType);        // on-screen buttons
  void hassasiyet(const std::string& controlType);  // tilt
  void Advertisement() {}
  void RateUs() {}
  void Facebook() {}

 private:
  void applyMode(const SteeringMode& mode);
  void leaveTo(const std::string& scene);

  ObjectRef playerCar;
  ComponentRef<CarDrifting> driftingScript;
  ComponentRef<AudioSource> music;
};

}  // namespace qb
