#pragma once

#include <vector>

#include "platform/engine/component.hpp"

namespace qb {

// The checkpoint run, on the player car: the children of the shown "CheckPoints" group are the
// checkpoints in driving order, one shown at a time; entering the shown one shows the next, and
// after the last the first again. Outside a checkpoint run the group is hidden, so the chain is
// empty and nothing happens.
class checkpointSystem : public Component {
 public:
  ObjectRef checkPointObject;          // the shown "CheckPoints" group, or none
  std::vector<ObjectRef> checkPoints;  // its direct children, in child order
  int currentPoint = 0;                // index of the shown checkpoint

  void onStart() override;
  void onTriggerEnter(const TriggerContact& contact) override;

  void enableNextCheckPoint();
};

}  // namespace qb
