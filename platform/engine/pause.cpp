/*
 * Combines independent on/off reasons into two answers, time stopped and sound silenced, and
 * reports changes to the runtime and the listeners.
 */
#include "platform/engine/pause.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"

namespace qb {

void PauseService::set(PauseReason reason, bool on) {
  if (active(reason) == on) return;
  const bool wasPaused = paused();
  reasons_.set(index(reason), on);
  // Written only when the combined state flips: with Menu and Dialog on, dropping Menu leaves the
  // scale at 0.
  if (paused() != wasPaused) runtime_.setTimeScale(paused() ? 0.0f : 1.0f);
  for (const Listener& l : listeners_) l(*this);
}

bool PauseService::paused() const {
  return active(PauseReason::Menu) || active(PauseReason::Advert) || active(PauseReason::Dialog);
}

bool PauseService::audioPaused() const {
  return active(PauseReason::Advert) || active(PauseReason::SoundOff);
}

void PauseService::addListener(Listener listener) {
  // set() reports changes only, so a newcomer learns the current state here.
  listener(*this);
  listeners_.push_back(std::move(listener));
}

PauseService& pauseService(Runtime& runtime) {
  if (auto* p = runtime.services().find<PauseService>()) return *p;
  return runtime.services().provide(std::make_unique<PauseService>(runtime));
}

}  // namespace qb
