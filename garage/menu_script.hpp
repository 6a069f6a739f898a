#pragma once

#include "platform/engine/component.hpp"

namespace qb {

// The garage's menu navigation. For now the drift buttons: each loads its arena, whatever the
// other menu choices are.
class MenuScript : public Component {
 public:
  void DriftMode();
  void DriftMode2();
  void DriftMode3();
};

}  // namespace qb
