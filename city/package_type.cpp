/*
 * Restores a package's collected state from the store, tints it by colour, and turns a pick-up
 * into two stored values: a flag under the object's name and a count for the colour. onStart
 * settles the state that collect() then checks and updates.
 */
#include "city/package_type.hpp"

#include "city/recorded_name.hpp"
#include "drive/money.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/game_keys.hpp"

namespace qb {

std::string packageColourName(Package colour) {
  switch (colour) {
    case Package::Green:
      return "Green";
    case Package::Blue:
      return "Blue";
    case Package::Red:
      return "Red";
  }
  return {};
}

std::string packageCountKey(Package colour) {
  const std::string name = packageColourName(colour);
  // An empty name stays empty, so a caller can tell a bad colour from a real key; otherwise it
  // would yield "Packages".
  return name.empty() ? name : name + "Packages";
}

void PackageType::onStart() {
  nameRefused_ = isGameKey(object().name());
  // A refused name is never read: "Car0" holds 1 on every profile and would hide it for good.
  isCollected = !nameRefused_ && store().getInt(object().name()) == 1;
  object().setActive(!isCollected);

  MeshRenderer* renderer = object().getComponent<MeshRenderer>();
  if (!renderer) return;
  switch (_packageType) {
    case Package::Green:
      renderer->color = greenPackageMat;
      break;
    case Package::Blue:
      renderer->color = bluePackageMat;
      break;
    case Package::Red:
      renderer->color = redPackageMat;
      break;
  }
}

bool PackageType::collect() {
  if (isCollected || !object().activeInHierarchy()) return false;
  // Checked again here: the object may have been renamed since it started.
  nameRefused_ = nameRefused_ || isGameKey(object().name());
  if (nameRefused_) {
    if (!refusalLogged_) mayRecordUnderName(object(), log());
    refusalLogged_ = true;
    return false;
  }
  // The key is worked out before anything changes, so a colour outside the three leaves the
  // package shown and unrecorded.
  const std::string countKey = packageCountKey(_packageType);
  if (countKey.empty()) return false;
  // Set first, so a repeated contact stops at the check above and the count grows once.
  isCollected = true;
  object().setActive(false);
  store().setInt(object().name(), 1);
  addToStoredInt(store(), countKey, 1);
  return true;
}

}  // namespace qb
