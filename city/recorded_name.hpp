#pragma once

#include <optional>
#include <string>

namespace qb {

class GameObject;
class Log;
struct NamedObject;

// Whether an object's name may serve as its saved-state key (a collected pickup or package). A
// name that is one of the game's own keys ("Money", "KM", "Car0", ...) may not: writing it would
// overwrite that value. Writes one log line naming the object when it refuses.
bool mayRecordUnderName(const GameObject& object, Log& log);

// The scene files' rule for the same: a money pickup (tagged "MoneyBonus") or a package named
// like one of the game's own keys is refused when the scene loads, naming the object.
std::optional<std::string> recordedNameRule(const NamedObject& object);

}  // namespace qb
