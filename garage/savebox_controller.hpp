#pragma once

#include "platform/engine/component.hpp"

namespace qb {

class ComponentRegistry;

// The garage's catalogue controller. Its creation step makes sure a profile exists before any
// garage component starts.
class SaveboxController : public Component {
 public:
  int startingMoney = 1000;  // money of a first-run profile

  void onCreate() override;
};

void registerGarageComponents(ComponentRegistry& registry);

}  // namespace qb
