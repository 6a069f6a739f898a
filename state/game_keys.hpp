#pragma once

#include <string_view>

namespace qb {

// True when `key` is a saved-state key the game itself reads or writes: the profile, settings,
// mode, reward and promotion keys, the ownership keys "Car" + index, the package counts and the
// vehicle layer's tuning keys (a car's name followed by one of its suffixes). Scene objects whose
// names become keys (pickups, packages) must not be called like this, or collecting one would
// overwrite the game's own value. Pure: no engine, no store.
bool isGameKey(std::string_view key);

}  // namespace qb
