// Adding to the stored balance.

#include "drive/money.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/store/store.hpp"

namespace qb {
namespace {

// Calls addMoney on a fresh in-memory store for each case and reads Money back, checking that
// amounts may be negative and that a sum outside 32 bits stops at the limit: the maximum less 1,
// plus 5, gives the maximum.
TEST(AddMoney, AddsToTheStoredBalanceAndSaturates) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::optional<std::int32_t> before;
    int amount;
    std::int32_t after;
  } cases[] = {
      {std::nullopt, 250, 250}, {1000, 251, 1251},  {100, -30, 70},
      {kMax - 1, 5, kMax},      {kMax, kMax, kMax}, {kMin + 1, -5, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    auto store = Store::inMemory();
    // Without a prior value the key stays absent, and the amount is then added to 0.
    if (c.before) store->setInt("Money", *c.before);
    addMoney(*store, c.amount);
    EXPECT_EQ(store->getInt("Money"), c.after);
  }
}

}  // namespace
}  // namespace qb
