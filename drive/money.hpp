#pragma once

#include <string_view>

namespace qb {

class Store;

// Adds to the integer under `key` and writes it back at once. The sum saturates at the limits of
// a 32-bit integer instead of wrapping (counts of collected things, kilometres).
void addToStoredInt(Store& store, std::string_view key, int amount);

// Adds to the balance under "Money" and writes it back at once, through the profile layer
// (ProfileStore::addMoney): the sum saturates at the limits of a 32-bit integer.
void addMoney(Store& store, int amount);

}  // namespace qb
