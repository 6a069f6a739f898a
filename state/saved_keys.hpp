#pragma once

#include <optional>
#include <string_view>

#include "platform/store/store_text.hpp"

namespace qb {

// The kind the game reads and writes each of its saved keys with; nothing for a key the game
// does not know by name (money-bonus objects, the vehicle layer's tuning keys), which may hold
// any kind. "Car" followed by a catalogue index ("Car0", "Car10") is an int.
std::optional<StoreKind> savedKeyKind(std::string_view key);

}  // namespace qb
