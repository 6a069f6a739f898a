/*
 * Runs a component's timed calls and coroutine tasks by handing them to the runtime's scheduler
 * under the component's slot. liveInvokes_ keeps a count per operation beside the scheduler's own
 * entries, so scheduling, firing and cancelling must each update it. tasks_ owns the coroutine
 * handles until finishTask or the destructor destroys them.
 */
#include "platform/engine/component.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/component_registry.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

Component::~Component() {
  // Waiting tasks die with their component.
  for (auto h : tasks_) h.destroy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is not registered, only the flag changes.
  if (object_ && object_->registered_) runtime().refreshLive(*this);
}

namespace {
const OperationInfo& requireOperation(const Component& c, std::string_view name) {
  const OperationInfo* op = c.type().findOperation(name);
  if (!op) {
    std::fprintf(stderr, "component %s has no operation '%.*s'\n", c.type().name.c_str(),
                 static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return *op;
}
}  // namespace

void Component::invoke(std::string_view operation, float delaySeconds) {
  const OperationInfo& op = requireOperation(*this, operation);
  // Period 0 stands for a single call; invokeRepeating never passes less than 0.001. A negative
  // delay counts as zero.
  runtime().scheduler().scheduleCall(slot_, &op, runtime().time() + std::max(0.0f, delaySeconds),
                                     0.0);
  for (auto& [o, n] : liveInvokes_)
    if (o == &op) {
      ++n;
      return;
    }
  liveInvokes_.emplace_back(&op, 1);
}

void Component::invokeRepeating(std::string_view operation, float firstDelaySeconds,
                                float periodSeconds) {
  const OperationInfo& op = requireOperation(*this, operation);
  // A period below a millisecond would spin; such series run once per frame at most anyway.
  double period = std::max(1e-3, static_cast<double>(periodSeconds));
  runtime().scheduler().scheduleCall(slot_, &op,
                                     runtime().time() + std::max(0.0f, firstDelaySeconds), period);
  for (auto& [o, n] : liveInvokes_)
    if (o == &op) {
      n = n < 0 ? n : n + 1;
      return;
    }
  liveInvokes_.emplace_back(&op, 1);
}

void Component::cancelInvoke() {
  // Both sides are cleared together; otherwise isInvoking would still report calls that were
  // cancelled.
  runtime().scheduler().cancelInvokes(slot_);
  liveInvokes_.clear();
}

bool Component::isInvoking(std::string_view operation) const {
  // An entry stays in the list when its count drops to zero, so finding the name is not enough.
  for (auto& [o, n] : liveInvokes_)
    if (o->name == operation) return n > 0;
  return false;
}

bool Component::isInvoking() const {
  for (auto& [o, n] : liveInvokes_)
    if (n > 0) return true;
  return false;
}

void Component::noteInvokeFired(const OperationInfo* op) {
  for (auto& [o, n] : liveInvokes_)
    if (o == op) {
      --n;
      return;
    }
}

void Component::startTask(Task task) {
  if (task.done()) return;
  Task::Handle h = task.release();
  h.promise().owner = handle();
  tasks_.push_back(h);
  // A completion that finished while the task had no owner could only set this flag, so the resume
  // is scheduled here, once the owner is set and the task is listed.
  if (h.promise().wakePending) {
    h.promise().wakePending = false;
    resumeSoon(h);
  }
}

void Component::resumeSoon(std::coroutine_handle<> h) {
  Runtime& rt = runtime();
  // Due at the current time, so a stopped game clock cannot hold the task back.
  rt.scheduler().scheduleResume(slot_, h, rt.time());
}

void Component::WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
  Runtime& rt = owner->runtime();
  rt.scheduler().scheduleResume(owner->slot_, h, rt.time() + std::max(0.0f, seconds));
}

void Component::finishTask(std::coroutine_handle<> h) {
  // Only a listed handle is destroyed, and it leaves the list at once, so the destructor cannot
  // destroy it again.
  auto it = std::find(tasks_.begin(), tasks_.end(), h);
  if (it != tasks_.end()) {
    it->destroy();
    tasks_.erase(it);
  }
}

void Component::call(std::string_view operation, const OpArg& arg) {
  requireOperation(*this, operation).call(*this, arg);
}

Log& Component::log() const { return runtime().log(); }
Store& Component::store() const { return runtime().store(); }
float Component::deltaTime() const { return runtime().deltaTime(); }
const WallClock& Component::wallClock() const { return runtime().clock(); }

}  // namespace qb
