#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "platform/engine/handle.hpp"

namespace qb {

class Component;

// A waiting task: a coroutine owned by a component. It runs at once until its first co_await,
// then continues on the main thread when what it waits for is over. Destroying the owning
// component destroys the task; nothing ever resumes a dead one.
class Task {
 public:
  struct promise_type {
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
    qb::Handle<Component> owner;  // set when a component takes the task
    bool wakePending = false;     // completed while waiting, before it had an owner
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace qb
