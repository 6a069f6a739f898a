#include "drive/money.hpp"

#include "state/profile_store.hpp"

namespace qb {

void addMoney(Store& store, int amount) { ProfileStore(store).addMoney(amount); }

}  // namespace qb
