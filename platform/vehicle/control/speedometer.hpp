#pragma once

#include "platform/engine/component.hpp"

namespace qb {

class ComponentRegistry;

// The speed and gear of the player car on a label of its object, in the run's speed unit:
// "87 km/h  3" (R in reverse, N while the car is switched off).
class Speedometer : public Component {
 public:
  void onUpdate() override;
};

void registerSpeedometer(ComponentRegistry& registry);

}  // namespace qb
