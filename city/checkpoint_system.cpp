#include "city/checkpoint_system.hpp"

#include "drive/show.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

void checkpointSystem::onStart() {
  GameObject* group = runtime().find("CheckPoints");
  checkPointObject = group ? group->handle() : ObjectRef();
  checkPoints.clear();
  currentPoint = 0;
  if (group)
    for (GameObject* child : group->children())
      if (!child->destroyed()) checkPoints.push_back(child->handle());
}

void checkpointSystem::onTriggerEnter(const TriggerContact& contact) {
  if (contact.tag() != "Check Point") return;
  if (currentPoint < 0 || currentPoint >= static_cast<int>(checkPoints.size())) return;
  // Only the shown checkpoint of the chain moves it on, not a stray volume of the same tag.
  const GameObject* shown = checkPoints[static_cast<std::size_t>(currentPoint)].get();
  if (contact.other && contact.other == shown) enableNextCheckPoint();
}

void checkpointSystem::enableNextCheckPoint() {
  // No chain outside a checkpoint run: nothing to advance.
  if (checkPoints.empty()) return;
  const int count = static_cast<int>(checkPoints.size());
  // An index set from outside the chain starts it over.
  if (currentPoint < 0 || currentPoint >= count) currentPoint = 0;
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
