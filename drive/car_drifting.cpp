#include "drive/car_drifting.hpp"

#include <algorithm>
#include <cstdio>

#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "state/profile_store.hpp"

namespace qb {

namespace {
ComponentRef<Label> labelNamed(Runtime& rt, const char* name) {
  GameObject* o = rt.find(name);
  return ComponentRef<Label>(o ? o->getComponent<Label>() : nullptr);
}
}  // namespace

void CarDrifting::onStart() {
  pointCoefficient = 1.25f;
  GetLanguage();
  isGameOver = false;

  carControllerScript = object().getComponent<CarController>();
  vehicleSettings(runtime()).behaviour = HandlingBehaviour::Drift;

  Runtime& rt = runtime();
  currentPointText = labelNamed(rt, "CurrentPoint_Text");
  totalPointText = labelNamed(rt, "TotalPoint_Text");
  timeLeftText = labelNamed(rt, "TimeLeft_Text");
  x2 = labelNamed(rt, "x2");
  x3 = labelNamed(rt, "x3");
  x4 = labelNamed(rt, "x4");
  x5 = labelNamed(rt, "x5");
  setShown(currentPointText, true);
  setShown(totalPointText, true);
  setShown(timeLeftText, true);
  showBadge({});
}

void CarDrifting::GetLanguage() {
  // The prefixes read the same in every language.
  points = "Points : ";
  timeLeft = "Time: ";
}

void CarDrifting::onUpdate() {
  Drifting();
  GameOverController();
}

bool CarDrifting::sliding() const { return carControllerScript && carControllerScript->drifting(); }

// Shows one badge (or none for an empty reference) and hides the others.
void CarDrifting::showBadge(const ComponentRef<Label>& badge) {
  for (const ComponentRef<Label>* b : {&x3, &x4, &x5, &x2})
    if (b->get() != badge.get()) setShown(*b, false);
  setShown(badge, true);
}

void CarDrifting::Drifting() {
  // A run that is over gains nothing more; nor does a frame in which game time stands still (the
  // game is paused): a paused slide neither gets the frame bonus nor starts new tick series.
  if (!isGameOver && deltaTime() > 0) score();

  setShown(currentPointText, currentDriftPoint > 0);
  if (Label* l = currentPointText.get())
    l->text = "+" + std::to_string(ceilToInt(currentDriftPoint));
  if (!isGameOver)
    if (Label* l = totalPointText.get())
      l->text = points + std::to_string(ceilToInt(totalDriftPoint));

  // The countdown stops at 0.
  time = std::max(0.0f, time - deltaTime());
  if (Label* l = timeLeftText.get()) {
    l->text = timeLeft + std::to_string(roundToEvenInt(time));
    if (time <= kRedFrom) l->color = Color::red();
  }
}

void CarDrifting::score() {
  float c = currentDriftPoint;
  if (c >= kBonusFrom) {
    currentDriftPoint += kBonus;
    showBadge(x2);
    c = currentDriftPoint;
  }
  if (c >= kX3From) showBadge(x3);
  if (c >= kX4From) showBadge(x4);
  if (c >= kX5From) showBadge(x5);
  const int badge = c >= kX5From      ? 5
                    : c >= kX4From    ? 4
                    : c >= kX3From    ? 3
                    : c >= kBonusFrom ? 2
                                      : 0;
  bestBadge_ = std::max(bestBadge_, badge);

  if (sliding()) {
    // One more series for every frame of the slide; series are never merged.
    invokeRepeating("AddDriftPoint", kTickFirstDelay, kTickPeriod);
    driftSeconds_ += deltaTime();
  } else {
    cancelInvoke();
    logFinishedDrift();
    totalDriftPoint += currentDriftPoint;
    currentDriftPoint = 0;
    showBadge({});
  }
}

void CarDrifting::GameOverController() {
  // After the end the money stays what was paid.
  if (!isGameOver) earnedMoney = ceilToInt(totalDriftPoint * kMoneyPerPoint);
  if (time <= 0 && !isGameOver) {
    // The drift in progress counts, in the score, the money and the high score alike; its ticks
    // stop with the run.
    cancelInvoke();
    logFinishedDrift();
    totalDriftPoint += currentDriftPoint;
    currentDriftPoint = 0;
    showBadge({});
    setShown(currentPointText, false);
    if (Label* l = totalPointText.get())
      l->text = points + std::to_string(ceilToInt(totalDriftPoint));
    earnedMoney = ceilToInt(totalDriftPoint * kMoneyPerPoint);
    ProfileStore(store()).addMoney(earnedMoney);
    log().write("time up: total " + std::to_string(ceilToInt(totalDriftPoint)) + " points, +" +
                std::to_string(earnedMoney) + " money");
    time = 0;
    isGameOver = true;
    if (carControllerScript) carControllerScript->setCustomisationMode(true);
  } else if (time > 0) {
    isGameOver = false;
  }

  if (object().position().y < fallHeight) object().setPosition(returnPosition);
}

void CarDrifting::logFinishedDrift() {
  if (currentDriftPoint > 0) {
    char length[32];
    std::snprintf(length, sizeof length, " in %.1f s", driftSeconds_);
    log().write("drift +" + std::to_string(ceilToInt(currentDriftPoint)) +
                (bestBadge_ ? " x" + std::to_string(bestBadge_) : std::string()) + length);
  }
  bestBadge_ = 0;
  driftSeconds_ = 0;
}

void CarDrifting::AddDriftPoint() { currentDriftPoint += pointCoefficient; }

void CarDrifting::onCollision(const Collision&) {
  currentDriftPoint = 0;
  if (Label* l = totalPointText.get()) l->color = Color::red();
  startTask(TextColor(kCollisionFlash));
}

Task CarDrifting::TextColor(float waitSeconds) {
  co_await wait(waitSeconds);
  if (Label* l = totalPointText.get()) l->color = Color::white();
}

}  // namespace qb
