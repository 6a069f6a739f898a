#pragma once

namespace qb {

class Store;

// Adds to the balance under "Money" and writes it back at once, through the profile layer
// (ProfileStore::addMoney): the sum saturates at the limits of a 32-bit integer.
void addMoney(Store& store, int amount);

}  // namespace qb
