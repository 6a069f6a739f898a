/*
 * Reads and writes the player's profile straight through the store and caches nothing, so separate
 * instances over one store agree. The two purchase methods are built from the getters, addMoney
 * and grant.
 */
#include "state/profile_store.hpp"

#include <cstdint>
#include <limits>

#include "platform/store/store.hpp"
#include "state/saved_keys.hpp"

namespace qb {

int ProfileStore::money() const { return store_.getInt(keys::kMoney); }

void ProfileStore::addMoney(int amount) {
  // Summed in 64 bits so the limits can be tested before narrowing: 2147483000 + 5000 is stored as
  // 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(money()) + amount;
  const std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  store_.setInt(keys::kMoney, static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum));
}

int ProfileStore::km() const { return store_.getInt(keys::kKm); }

bool ProfileStore::owns(int car) const { return store_.getInt(keys::car(car)) == 1; }

void ProfileStore::grant(int car) { store_.setInt(keys::car(car), 1); }

int ProfileStore::selectedCar() const { return store_.getInt(keys::kSelectedCar); }

void ProfileStore::select(int car) { store_.setInt(keys::kSelectedCar, car); }

int ProfileStore::packages(std::string_view colour) const {
  return store_.getInt(keys::packages(colour));
}

bool ProfileStore::buyWithMoney(int car, int price, int kmNeeded) {
  const int balance = money();
  // Reaching the limits exactly is enough: a balance of 500 buys a car priced 500 and leaves 0.
  // Both tests come before the first write.
  if (balance < price || km() < kmNeeded) return false;
  // A price is never negative in the catalogue; saturating keeps a bad one from wrapping.
  addMoney(-price);
  grant(car);
  return true;
}

bool ProfileStore::buyWithPackages(int car, std::string_view colour, int quantity) {
  if (packages(colour) < quantity) return false;
  grant(car);
  return true;
}

}  // namespace qb
