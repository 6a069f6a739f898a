#include "city/recorded_name.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/engine/game_object.hpp"
#include "state/game_keys.hpp"

namespace qb {

bool mayRecordUnderName(const GameObject& object, Log& log) {
  if (!isGameKey(object.name())) return true;
  log.write("object " + object.path() + " is named like the saved key \"" + object.name() +
            "\"; its collection is not recorded");
  return false;
}

}  // namespace qb
