#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/task.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

class Runtime;

// The rewarded-video cooldown, one per run and kept across scene loads: it probes once whether
// the device is online, counts the cooldown on game time while online, and turns the garage's
// watch-video button on (with its pulse) once the cooldown has passed. The timer is stored at
// quit after a successful probe only.
class nexaAdsTimer : public Component {
 public:
  float timer = 0;                       // s of cooldown counted so far; counts up
  ComponentRef<Button> showVideoButton;  // the loaded garage's watch-video button
  // The pulse of that button; the widget carries its own animation.
  ComponentRef<Button> buttonAnim;
  bool internet = false;  // the probe succeeded

  // Scene data: the cooldown (s), the timer of a first run (s), where the button lives.
  float cooldownSeconds = 30;
  float firstRunTimer = 31;
  std::string garageScene = "Garage";
  std::string buttonName = "Button_WatchVideo";

  void onCreate() override;
  void onStart() override;
  void onSceneLoaded() override;
  void onUpdate() override;
  void onApplicationQuit() override;

  // After a rewarded video: the cooldown counts again from 0 and the button goes off.
  void restartCooldown();

  // The run's live instance, or null.
  static nexaAdsTimer* instanceOf(Runtime& runtime);

 private:
  Task CheckInternet();
  void findButton();
  void applyButtonState();
  void setButton(bool on);
  bool inGarage() const;
  bool duplicate_ = false;
};

}  // namespace qb
