/*
 * Shows one spoiler of a car at a time and steps through the list. The stored index gives the
 * starting spoiler; nextSpoiler and backSpoiler then move currentSpoiler through showOnly, which
 * also informs the garage menu. Nothing here writes the store, so enabling the component again
 * returns to the stored choice.
 */
#include "garage/build_car_system.hpp"

#include "garage/menu_script.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

void BuildCarSystem::onCreate() {
  ShowSelectedSpoiler();
  // In other scenes the menu reference stays empty and selectedSpoiler returns early.
  if (runtime().sceneName() == "Garage")
    if (GameObject* scripts = runtime().findWithTag("Scripts"))
      menuScript = ComponentRef<MenuScript>(scripts->getComponent<MenuScript>());
}

void BuildCarSystem::onEnable() {
  log().write("test");
  // ShowSelectedSpoiler only switches one object on, so a spoiler left from browsing has to be
  // hidden first.
  for (const ObjectRef& s : spoilers)
    if (GameObject* o = s.get()) o->setActive(false);
  ShowSelectedSpoiler();
}

// The index must lie within a non-empty list; both callers ensure this before the unchecked access
// below.
void BuildCarSystem::showOnly(int index) {
  if (currentSpoiler >= 0 && static_cast<std::size_t>(currentSpoiler) < spoilers.size())
    if (GameObject* shown = spoilers[static_cast<std::size_t>(currentSpoiler)].get())
      shown->setActive(false);
  currentSpoiler = index;
  if (GameObject* o = spoilers[static_cast<std::size_t>(currentSpoiler)].get()) o->setActive(true);
  selectedSpoiler();
}

void BuildCarSystem::nextSpoiler() {
  if (spoilers.empty()) return;
  const int last = static_cast<int>(spoilers.size()) - 1;
  // Wraps round: with four spoilers, 3 is followed by 0.
  showOnly(currentSpoiler >= last || currentSpoiler < 0 ? 0 : currentSpoiler + 1);
}

void BuildCarSystem::backSpoiler() {
  if (spoilers.empty()) return;
  const int last = static_cast<int>(spoilers.size()) - 1;
  showOnly(currentSpoiler <= 0 || currentSpoiler > last ? last : currentSpoiler - 1);
}

void BuildCarSystem::ShowSelectedSpoiler() {
  currentSpoiler = store().getInt(keys::kSpoiler);
  // One stored index serves every car; on a car with a shorter list it means no spoiler.
  if (currentSpoiler < 0 || static_cast<std::size_t>(currentSpoiler) >= spoilers.size())
    currentSpoiler = 0;
  if (spoilers.empty()) return;
  if (GameObject* o = spoilers[static_cast<std::size_t>(currentSpoiler)].get()) o->setActive(true);
}

void BuildCarSystem::selectedSpoiler() {
  MenuScript* menu = menuScript.get();
  if (!menu) return;
  // The first value is 1 when the shown spoiler is the stored one, the second when it is entry 0.
  menu->selectedSpoiler(currentSpoiler == store().getInt(keys::kSpoiler) ? 1 : 0,
                        currentSpoiler == 0 ? 1 : 0);
}

}  // namespace qb
