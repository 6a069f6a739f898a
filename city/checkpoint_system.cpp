#include "city/checkpoint_system.hpp"

#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

void checkpointSystem::onStart() {
  GameObject* group = runtime().find("CheckPoints");
  checkPointObject = group ? group->handle() : ObjectRef();
  checkPoints.clear();
  if (group)
    for (GameObject* child : group->children())
      if (!child->destroyed()) checkPoints.push_back(child->handle());
}

void checkpointSystem::onTriggerEnter(const TriggerContact& contact) {
  if (contact.tag() == "Check Point") enableNextCheckPoint();
}

void checkpointSystem::enableNextCheckPoint() {
  // No chain outside a checkpoint run: nothing to advance.
  if (checkPoints.empty()) return;
  const int count = static_cast<int>(checkPoints.size());
  ++currentPoint;
  if (currentPoint >= count) {
    setShown(checkPoints.back(), false);
    currentPoint = 0;
    setShown(checkPoints.front(), true);
  } else {
    setShown(checkPoints[static_cast<std::size_t>(currentPoint - 1)], false);
    setShown(checkPoints[static_cast<std::size_t>(currentPoint)], true);
  }
}

}  // namespace qb
