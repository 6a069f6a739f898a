#pragma once

#include <vector>

#include "platform/engine/component.hpp"

namespace qb {

// In "City" only: hides the money pickups collected on an earlier visit (the integer 1 under the
// pickup's name) and shows the others. Every other driving scene shows its pickups again.
class ModeDetector : public Component {
 public:
  ObjectRef moneyBonus;                      // the parent of every money pickup
  std::vector<ObjectRef> moneyBonusObjects;  // its direct children, in child order

  void onStart() override;
};

}  // namespace qb
