#include "state/profile.hpp"

#include <array>
#include <utility>

#include "platform/store/store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

namespace {
// Catalogue slots that moved when the car list was reordered: owned key tested, key it moved to.
// Only the first owned one in this order moves.
constexpr std::array<std::pair<const char*, const char*>, 5> kSlotMoves{{
    {"Car3", "Car4"},
    {"Car4", "Car5"},
    {"Car5", "Car8"},
    {"Car6", "Car10"},
    {"Car7", "Car12"},
}};
}  // namespace

void createOrMigrateProfile(Store& store, int startingMoney) {
  if (store.getInt(keys::kFirstPlay) != 1) {
    store.setInt(keys::car(0), 1);
    store.setInt(keys::kMoney, startingMoney);
    store.setInt(keys::kFirstPlay, 1);
    return;
  }
  if (store.getInt(keys::kChangedCars) != 0) return;
  for (auto [from, to] : kSlotMoves) {
    if (store.getInt(from) == 1) {
      store.setInt(to, 1);
      store.setInt(from, 0);
      break;
    }
  }
  store.setInt(keys::kChangedCars, 1);
}

}  // namespace qb
