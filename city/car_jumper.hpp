#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// Lifts its object by `jumpDistance` in the frame the J key goes down (a direct move, not a
// force). Holding the key does not repeat the jump; nothing jumps while the game is paused.
class CarJumper : public Component {
 public:
  int jumpDistance = 10;  // world units

  void onUpdate() override;
};

}  // namespace qb
