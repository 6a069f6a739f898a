/*
 * Adds amounts to stored integers without wrapping, either directly under a key or through the
 * profile layer for money.
 */
#include "drive/money.hpp"

#include <cstdint>
#include <limits>

#include "platform/store/store.hpp"
#include "state/profile_store.hpp"

namespace qb {

void addToStoredInt(Store& store, std::string_view key, int amount) {
  // Summed in 64 bits so that an overflow can be seen: 2147483647 + 1 gives 2147483648, which is
  // stored as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(store.getInt(key)) + amount;
  const std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  store.setInt(key, static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum));
}

void addMoney(Store& store, int amount) { ProfileStore(store).addMoney(amount); }

}  // namespace qb
