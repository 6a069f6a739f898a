#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qb {

// Events from other threads (an advertising SDK's callbacks, HTTP workers) for the main
// thread. Any thread may post; the runtime drains the queue at one point of its frame (see
// Runtime::step), running each event on the main thread in the order it was posted.
class EventQueue {
 public:
  using Event = std::function<void()>;

  // What another thread keeps to post with. It stays safe after the runtime has gone:
  // posting then does nothing and returns false.
  class Poster {
   public:
    Poster() = default;
    bool post(Event event) const;

   private:
    friend class EventQueue;
    struct Shared;
    explicit Poster(std::weak_ptr<Shared> s) : shared_(std::move(s)) {}
    std::weak_ptr<Shared> shared_;
  };

  EventQueue();
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool post(Event event) { return poster().post(std::move(event)); }
  Poster poster() const { return Poster(shared_); }

  // Main thread: runs the events posted before the call. Events posted while it runs (from
  // an event, or from another thread meanwhile) wait for the next drain. Returns how many ran.
  std::size_t drain();
  std::size_t pending() const;

 private:
  std::shared_ptr<Poster::Shared> shared_;
};

struct EventQueue::Poster::Shared {
  mutable std::mutex mutex;
  std::vector<Event> events;
  bool closed = false;
};

}  // namespace qb
