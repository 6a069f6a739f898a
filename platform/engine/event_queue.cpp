/*
 * Passes events from posting threads to the draining thread through one mutex-guarded block, which
 * the queue owns and posters hold weakly. Draining and destruction both swap the list out, so
 * events run or die unlocked.
 */
#include "platform/engine/event_queue.hpp"

#include <utility>

namespace qb {

bool EventQueue::Poster::post(Event event) const {
  std::shared_ptr<Shared> s = shared_.lock();
  if (!s || !event) return false;
  std::lock_guard<std::mutex> lock(s->mutex);
  // A poster may lock its weak pointer just before the queue is destroyed; this flag then refuses
  // the event.
  if (s->closed) return false;
  s->events.push_back(std::move(event));
  return true;
}

EventQueue::EventQueue() : shared_(std::make_shared<Poster::Shared>()) {}

EventQueue::~EventQueue() {
  std::vector<Event> dropped;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->closed = true;
    dropped.swap(shared_->events);
  }
  // Dropped here, on the main thread, outside the lock (an event's captures may post).
}

std::size_t EventQueue::drain() {
  std::vector<Event> batch;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    batch.swap(shared_->events);
  }
  for (auto& e : batch) e();
  return batch.size();
}

std::size_t EventQueue::pending() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->events.size();
}

}  // namespace qb
