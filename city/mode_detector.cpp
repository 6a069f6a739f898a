#include "city/mode_detector.hpp"

#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/game_keys.hpp"

namespace qb {

void ModeDetector::onStart() {
  if (runtime().sceneName() != "City") return;
  GameObject* parent = moneyBonus.get();
  if (!parent) return;
  moneyBonusObjects.clear();
  for (GameObject* child : parent->children()) {
    if (child->destroyed()) continue;
    moneyBonusObjects.push_back(child->handle());
    // A name that is one of the game's keys is never read as collected ("Car0" is 1 on every
    // profile).
    const bool collected = !isGameKey(child->name()) && store().getInt(child->name()) == 1;
    child->setActive(!collected);
  }
}

}  // namespace qb
