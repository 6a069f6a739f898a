#pragma once

namespace qb {

class GameObject;
class Log;

// Whether an object's name may serve as its saved-state key (a collected pickup or package). A
// name that is one of the game's own keys ("Money", "KM", "Car0", ...) may not: writing it would
// overwrite that value. Writes one log line naming the object when it refuses.
bool mayRecordUnderName(const GameObject& object, Log& log);

}  // namespace qb
