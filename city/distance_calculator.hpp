#pragma once

#include "platform/core/math.hpp"
#include "platform/engine/component.hpp"

namespace qb {

// The odometer, on the car object: counts the distance the object moves (any move: driving,
// jumps, rescues) and keeps "KM" at the stored total of the drive's start plus the whole
// kilometres of this drive. One world unit is 1.2 m. Also lifts the object by 40 units when it
// has fallen to -15 or below, in every scene but "DriftArena".
class DistanceCalculator : public Component {
 public:
  float distanceTravelled = 0;  // world units moved since the drive started
  int iDistance = 0;            // metres of this drive: distanceTravelled x 1.2, rounded up
  Vec3 lastPosition;            // the object's position at the end of the previous frame
  int KM = 0;                   // "KM" when the drive started

  void onStart() override;
  void onUpdate() override;

  static constexpr float kMetresPerUnit = 1.2f;
  static constexpr float kFallHeight = -15;  // world units; at or below it the object is lifted
  static constexpr float kLift = 40;         // world units

 private:
  bool countsForPlayer() const;
};

}  // namespace qb
