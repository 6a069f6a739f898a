/*
 * Wakes the tasks waiting on a completion through their owners, or flags those without one for
 * Component::startTask.
 */
#include "platform/engine/completion.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"

namespace qb::detail {

void CompletionWaiters::remove(Task::Handle h) {
  auto it = std::find(waiting_.begin(), waiting_.end(), h);
  if (it != waiting_.end()) waiting_.erase(it);
}

void CompletionWaiters::wakeAll() {
  // The list is emptied first, so waking works on a private copy.
  std::vector<Task::Handle> woken = std::move(waiting_);
  waiting_.clear();
  for (Task::Handle h : woken) {
    if (Component* owner = h.promise().owner.get())
      owner->resumeSoon(h);
    else
      h.promise().wakePending = true;  // the component that takes it resumes it
  }
}

}  // namespace qb::detail
