// The customisation operations of the garage menu: spoilers, and the wheel-smoke editing.

#include "garage/build_car_system.hpp"
#include "garage/car_info.hpp"
#include "garage/car_select_system.hpp"
#include "garage/garage_texts.hpp"
#include "garage/menu_script.hpp"
#include "garage/shown.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {
constexpr float kCloseControllerDelay = 3.0f;  // s after saving before the car stops
}  // namespace

// Null when the carousel, the car or its controller is missing; the callers here skip the car's
// part and still update the widgets.
CarController* MenuScript::currentController() const {
  const CarSelectSystem* carousel = carSelectSystem.get();
  return carousel ? carousel->currentController() : nullptr;
}

bool MenuScript::currentCarHasSpoiler() const {
  const CarSelectSystem* carousel = carSelectSystem.get();
  const GameObject* car = carousel ? carousel->current() : nullptr;
  const hasSpoiler* flag = car ? car->getComponent<hasSpoiler>() : nullptr;
  return flag && flag->Spoiler;
}

// Restores the spoiler widgets after wheel-smoke editing, which hides the arrows and the select
// button. The palette is closed for a car without spoilers but is not opened for one that has
// them.
void MenuScript::spoilerWidgetRule() {
  const bool offered = currentCarHasSpoiler();
  setShown(selectSpoilerButton, offered);
  setShown(arrowButtons, offered);
  setShown(colors, offered);
  if (!offered) setShown(palette, false);
}

void MenuScript::Customize() {
  customizeOn = true;
  garageOn = false;
  menuOn = false;
  setShown(backButton, true);
  const bool offered = currentCarHasSpoiler();
  setShown(selectSpoilerButton, offered);
  setShown(arrowButtons, offered);
  setShown(colors, offered);
  GameObject* smoke = wheelSmokeButton.get();
  // Without spoilers the select button is hidden, so the smoke button takes its place instead of
  // leaving a gap.
  if (const GameObject* slot =
          (offered ? wheelSmokeButtonTransform : selectSpoilerButtonTransform).get();
      smoke && slot)
    placeWidgetLike(*smoke, *slot);
  if (!offered) setShown(palette, false);
  // The button starts out marked as chosen: a stored 0 gives "spoiler.removed", a stored 2
  // "spoiler.selected".
  selectedSpoiler(1, store().getInt(keys::kSpoiler) == 0 ? 1 : 0);
}

void MenuScript::SelectSpoiler() {
  const CarSelectSystem* carousel = carSelectSystem.get();
  const GameObject* car = carousel ? carousel->current() : nullptr;
  if (const BuildCarSystem* s = car ? car->getComponentInChildren<BuildCarSystem>() : nullptr)
    store().setInt(keys::kSpoiler, s->currentSpoiler);
  // Labels from the store, not from the switcher, so a car without one still gets a label that
  // matches the stored value.
  selectedSpoiler(1, store().getInt(keys::kSpoiler) == 0 ? 1 : 0);
}

// `color` doubles as the red channel: 1 gives (1, 0, 0, 0.4), 0 gives (0, 0, 0, 0.4).
void MenuScript::selectedSpoiler(int color, int remove) {
  GameObject* button = selectSpoilerButton.get();
  if (!button) return;
  // Translucent red when the variant shown is the stored one, translucent black otherwise.
  const Color tint{static_cast<float>(color), 0, 0, 0.4f};
  if (auto* image = button->getComponent<Image>())
    image->color = tint;
  else if (auto* b = button->getComponent<Button>())
    b->color = tint;
  if (auto* label = button->getComponentInChildren<Label>())
    label->text = garageText(*this, spoilerButtonKey(color == 1, remove == 1));
}

void MenuScript::ShowSmokeColor() {
  CarController* car = currentController();
  if (car) {
    car->setControllerEnabled(true);
    car->loadTuning();
  }
  // Sends colour choices to the smoke and the camera to the wheel viewpoint.
  smokeOn = true;
  setShown(arrowButtons, false);
  setShown(saveButton, true);
  setShown(selectSpoilerButton, false);
  setShown(wheelSmokeButton, false);
  // Shown for any car, since the smoke needs the colour buttons even where no spoiler is offered.
  setShown(colors, true);
  if (car) {
    car->setWheelSmokePreview(true);
    car->setExhaustFlamePreview(true);
  }
}

// Saves the tuning, ends the previews and returns to the customisation view; customizeOn stays
// set.
void MenuScript::SaveCustomize() {
  CarController* car = currentController();
  if (car) {
    car->saveTuning();
    car->setWheelSmokePreview(false);
    car->setExhaustFlamePreview(false);
  }
  spoilerWidgetRule();
  // The controller stays enabled until this delayed call.
  invoke("CloseVDX", kCloseControllerDelay);
  setShown(saveButton, false);
  setShown(wheelSmokeButton, true);
  smokeOn = false;
}

// Whatever car the carousel is on when the timed call comes.
void MenuScript::CloseVDX() {
  if (CarController* car = currentController()) car->setControllerEnabled(false);
}

}  // namespace qb
