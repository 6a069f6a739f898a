#pragma once

#include "platform/engine/component.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

// The advert countdown of a drive: during the last seconds of every cycle it shows a label
// counting down to the advert (5, 4, 3, 2, 1, and 0 on the frame that ends the cycle). It only
// shows the label; it sits on another object than the label, since it hides that one.
class counterInGame : public Component {
 public:
  float timer = 0;            // s into the current cycle
  ComponentRef<Label> sayac;  // the countdown label

  // Scene data: the cycle's length and from when in it the label shows (s).
  float cycleSeconds = 110;
  float showFromSeconds = 105;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace qb
