#include "platform/engine/scheduler.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"

namespace qb {

std::uint32_t Scheduler::allocSlot(Component* c) {
  if (!freeSlots_.empty()) {
    std::uint32_t s = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[s].component = c;
    return s;
  }
  slots_.push_back({c, 0, 0});
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void Scheduler::freeSlot(std::uint32_t slot) {
  slots_[slot].component = nullptr;
  ++slots_[slot].life;
  freeSlots_.push_back(slot);
}

void Scheduler::cancelInvokes(std::uint32_t slot) { ++slots_[slot].invoke; }

void Scheduler::push(Entry e) {
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::scheduleCall(std::uint32_t slot, const OperationInfo* op, double due,
                             double period) {
  push({due, nextSeq_++, period, op, nullptr, slot, slots_[slot].life, slots_[slot].invoke});
}

void Scheduler::scheduleResume(std::uint32_t slot, std::coroutine_handle<> h, double due) {
  push({due, nextSeq_++, -1.0, nullptr, h.address(), slot, slots_[slot].life, slots_[slot].invoke});
}

void Scheduler::run(double now) {
  const std::uint64_t limit = nextSeq_;
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Entry e = heap_.back();
    heap_.pop_back();
    if (e.seq >= limit) {  // scheduled during this run: next frame
      deferred_.push_back(e);
      continue;
    }
    const Slot& s = slots_[e.slot];
    if (!s.component || s.life != e.life) continue;  // owner gone
    Component* c = s.component;
    if (e.period < 0) {
      auto h = std::coroutine_handle<>::from_address(e.resume);
      auto& tasks = c->tasks_;
      if (std::find(tasks.begin(), tasks.end(), h) == tasks.end()) continue;  // not owned
      h.resume();
      // The task may have destroyed its own component; check the slot again.
      if (slots_[e.slot].component == c && slots_[e.slot].life == e.life && h.done())
        c->finishTask(h);
      continue;
    }
    if (s.invoke != e.invoke) continue;  // cancelled
    if (e.period > 0) {
      Entry next = e;
      next.due = e.due + e.period;
      next.seq = nextSeq_++;
      // A repeating series keeps its place in time; it is pushed before the call so that a
      // cancel made by the call itself drops it.
      push(next);
    } else {
      c->noteInvokeFired(e.op);
    }
    e.op->call(*c, OpArg{});
  }
  for (auto& e : deferred_) push(e);
  deferred_.clear();
}

}  // namespace qb
