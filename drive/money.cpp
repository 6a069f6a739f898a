#include "drive/money.hpp"

#include <cstdint>
#include <limits>

#include "platform/store/store.hpp"

namespace qb {

void addMoney(Store& store, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(store.getInt("Money")) + amount;
  const std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  store.setInt("Money", static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum));
}

}  // namespace qb
