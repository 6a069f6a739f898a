/*
 * Tests names against the game's saved keys, both on a live object, where a refusal is logged, and
 * on a scene description, where it is returned as a message.
 */
#include "city/recorded_name.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/scene_limits.hpp"
#include "state/game_keys.hpp"

namespace qb {

bool mayRecordUnderName(const GameObject& object, Log& log) {
  if (!isGameKey(object.name())) return true;
  log.write("object " + object.path() + " is named like the saved key \"" + object.name() +
            "\"; its collection is not recorded");
  return false;
}

std::optional<std::string> recordedNameRule(const NamedObject& object) {
  const bool recorded = object.tag == "MoneyBonus" || object.has("PackageType");
  // No value means accepted; objects that are neither pickups nor packages may share a key's name.
  if (!recorded || !isGameKey(object.name)) return std::nullopt;
  return "a pickup or package is remembered under its name, and '" + std::string(object.name) +
         "' is one of the game's own saved keys: give it another name";
}

}  // namespace qb
