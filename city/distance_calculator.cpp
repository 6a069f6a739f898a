#include "city/distance_calculator.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/vehicle/control/player_cars.hpp"

namespace qb {

namespace {

// Rounds up to a whole number, held inside the 32-bit range.
int ceilToIntSaturated(float v) {
  const double up = std::ceil(static_cast<double>(v));
  if (up >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (up <= 0) return 0;
  return static_cast<int>(up);
}

}  // namespace

void DistanceCalculator::onStart() {
  lastPosition = object().position();
  log().write("Distance : " + std::to_string(store().getInt("KM")));
  KM = store().getInt("KM");
}

// Only the player's car adds to "KM": other cars carrying the component would overwrite it.
bool DistanceCalculator::countsForPlayer() const {
  return playerCars(runtime()).object() == &object();
}

void DistanceCalculator::onUpdate() {
  const Vec3 p = object().position();
  const float step = distance(p, lastPosition);
  // A position that is not a number (a broken body) adds nothing, rather than spoiling the count.
  if (std::isfinite(step)) distanceTravelled += step;
  lastPosition = p;
  iDistance = ceilToIntSaturated(distanceTravelled * kMetresPerUnit);

  if (countsForPlayer()) {
    const std::int64_t total = static_cast<std::int64_t>(KM) + iDistance / 1000;
    const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    store().setInt("KM", static_cast<std::int32_t>(total > hi ? hi : total));
  }

  if (p.y <= kFallHeight && runtime().sceneName() != "DriftArena")
    object().setPosition({p.x, p.y + kLift, p.z});
}

}  // namespace qb
