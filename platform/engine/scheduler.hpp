#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

namespace qb {

class Component;
struct OperationInfo;

// Every timed call and waiting task of a runtime, on one binary heap ordered by due time (then
// by scheduling order, so equal times run in the order they were scheduled). Cancelled and dead
// entries are dropped lazily when they reach the top: cancelling is O(1) however many series a
// component has live.
class Scheduler {
 public:
  struct Slot {
    Component* component = nullptr;
    std::uint32_t life = 0;    // bumped when the component dies; the slot is then reused
    std::uint32_t invoke = 0;  // bumped by cancelInvoke
  };

  std::uint32_t allocSlot(Component* c);
  void freeSlot(std::uint32_t slot);
  void cancelInvokes(std::uint32_t slot);

  void scheduleCall(std::uint32_t slot, const OperationInfo* op, double due, double period);
  void scheduleResume(std::uint32_t slot, std::coroutine_handle<> h, double due);

  // Runs everything due at or before `now`. Entries scheduled while running wait for the next
  // call even when already due, so a zero delay means "next frame".
  void run(double now);

  std::size_t pending() const { return heap_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    double period;  // > 0: repeating call; 0: once; < 0: task resume
    const OperationInfo* op;
    void* resume;  // coroutine address for task resumes
    std::uint32_t slot;
    std::uint32_t life;
    std::uint32_t invoke;
  };
  static bool later(const Entry& a, const Entry& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
  void push(Entry e);

  std::vector<Entry> heap_;
  std::vector<Entry> deferred_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace qb
