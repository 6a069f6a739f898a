/*
 * Keeps one cooldown object alive for the whole run and lets it switch the garage's video button.
 * Creation claims the run's slot and starts the probe; until that succeeds the timer stands still
 * and the button stays off. Each garage load looks the button up again, updates count towards the
 * cooldown, and a paid video sets the count back to 0.
 */
#include "video/nexa_ads_timer.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"
#include "platform/http/http_client.hpp"
#include "platform/http/online_settings.hpp"
#include "platform/store/store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {

// Which nexaAdsTimer is the run's one: the first created, per runtime.
struct NexaAdsTimerSlot {
  ComponentRef<nexaAdsTimer> instance;
};

NexaAdsTimerSlot& slot(Runtime& runtime) {
  if (auto* s = runtime.services().find<NexaAdsTimerSlot>()) return *s;
  return runtime.services().provide(std::make_unique<NexaAdsTimerSlot>());
}

}  // namespace

nexaAdsTimer* nexaAdsTimer::instanceOf(Runtime& runtime) { return slot(runtime).instance.get(); }

void nexaAdsTimer::onCreate() {
  NexaAdsTimerSlot& s = slot(runtime());
  if (nexaAdsTimer* other = s.instance.get(); other && other != this) {
    // A second copy from a later load of its scene takes no part.
    duplicate_ = true;
    runtime().destroy(object());
    return;
  }
  s.instance = ComponentRef<nexaAdsTimer>(this);
  runtime().keepAcrossLoads(object());
  startTask(CheckInternet());
}

Task nexaAdsTimer::CheckInternet() {
  const auto* addresses = runtime().services().find<OnlineAddresses>();
  if (!addresses || addresses->connectivityProbe.empty()) {
    log().write("nexaAdsTimer: no connectivity probe address; videos stay off");
    co_return;
  }
  Result<HttpResponse> r = co_await httpClient(runtime()).get(addresses->connectivityProbe);
  // Only this line sets the flag, so a failed probe keeps the count stopped for the rest of the
  // run.
  if (!httpError(r)) internet = true;
}

void nexaAdsTimer::onStart() {
  if (duplicate_) return;
  timer = store().hasKey(keys::kNexaAdsTimer) ? store().getFloat(keys::kNexaAdsTimer, firstRunTimer)
                                              : firstRunTimer;
  findButton();
  applyButtonState();
}

void nexaAdsTimer::onSceneLoaded() {
  // A drive keeps the old references; they are replaced at the next garage load.
  if (duplicate_ || !inGarage()) return;
  findButton();
  applyButtonState();
}

bool nexaAdsTimer::inGarage() const { return runtime().sceneName() == garageScene; }

void nexaAdsTimer::findButton() {
  GameObject* o = runtime().find(buttonName);
  Button* b = o ? o->getComponent<Button>() : nullptr;
  showVideoButton = ComponentRef<Button>(b);
  buttonAnim = ComponentRef<Button>(b);
}

void nexaAdsTimer::setButton(bool on) {
  if (Button* b = showVideoButton.get()) b->interactable = on;
  if (Button* a = buttonAnim.get()) {
    if (on)
      a->playAnimation();
    else
      a->stopAnimation();
  }
}

// Exactly 30 counts as passed here, while onUpdate needs more than 30. A timer of 30 at a garage
// load thus turns the button on, and onUpdate then holds it there.
void nexaAdsTimer::applyButtonState() { setButton(internet && timer >= cooldownSeconds); }

void nexaAdsTimer::onUpdate() {
  if (duplicate_ || !internet) return;
  if (timer <= cooldownSeconds) {
    const Button* b = showVideoButton.get();
    // An offered video stops the count in the garage; in a drive it runs on until it is just over
    // the cooldown.
    if (!(inGarage() && b && b->interactable)) timer += deltaTime();
  }
  if (timer > cooldownSeconds && inGarage()) setButton(true);
}

void nexaAdsTimer::restartCooldown() {
  timer = 0;
  if (inGarage()) setButton(false);
}

void nexaAdsTimer::onApplicationQuit() {
  if (!duplicate_ && internet) store().setFloat(keys::kNexaAdsTimer, timer);
}

}  // namespace qb
