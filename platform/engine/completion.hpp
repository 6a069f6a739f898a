#pragma once

#include <cassert>
#include <coroutine>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/task.hpp"

namespace qb {

// What a finished operation gives back: a value, or a failure with its reason.
template <class T>
class Result {
 public:
  static Result success(T value) {
    Result r;
    r.value_ = std::move(value);
    return r;
  }
  static Result failure(std::string error) {
    Result r;
    r.error_ = std::move(error);
    return r;
  }
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok(): reading the value of a failure is a programmer error.
  const T& value() const {
    assert(ok() && "value of a failed result");
    return *value_;
  }
  T& value() {
    assert(ok() && "value of a failed result");
    return *value_;
  }
  const std::string& error() const { return error_; }  // empty when ok()

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class Result<void> {
 public:
  static Result success() { return Result(true, {}); }
  static Result failure(std::string error) { return Result(false, std::move(error)); }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Result(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}
  bool ok_;
  std::string error_;
};

namespace detail {

// The tasks suspended on one completion. A task leaves the list when it is woken or when its
// coroutine is destroyed (its awaiter's destructor), so the list never names a dead one.
class CompletionWaiters {
 public:
  void add(Task::Handle h) { waiting_.push_back(h); }
  void remove(Task::Handle h);
  // Hands every waiting task to its owner's scheduler, to resume in the frame's task pass.
  void wakeAll();

 private:
  std::vector<Task::Handle> waiting_;
};

template <class T>
struct CompletionState : CompletionWaiters {
  std::optional<Result<T>> result;
};

}  // namespace detail

// The far end of an operation that finishes later: platform code (HTTP, the ads SDK) keeps a
// copy and completes it once with a value or a failure; a waiting task of a component does
// `Result<T> r = co_await completion;`.
//
// Main thread only: code on another thread posts to the runtime's event queue and completes
// from there. A task never resumes inside complete(): it resumes in the scheduler's pass of
// the frame (this frame's if that pass is still to come, else the next), also while the time
// scale is 0, since what it waits for is outside game time. A task whose component is destroyed
// is destroyed with it and never resumes.
template <class T>
class Completion {
 public:
  using State = detail::CompletionState<T>;

  Completion() : state_(std::make_shared<State>()) {}

  bool done() const { return state_->result.has_value(); }
  const std::optional<Result<T>>& result() const { return state_->result; }

  // The first outcome counts; later ones are ignored (returns false).
  bool complete(Result<T> r) {
    if (state_->result) return false;
    state_->result = std::move(r);
    state_->wakeAll();
    return true;
  }
  template <class... V>
  bool succeed(V&&... value) {
    return complete(Result<T>::success(std::forward<V>(value)...));
  }
  bool fail(std::string error) { return complete(Result<T>::failure(std::move(error))); }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (waiting_) state_->remove(waiting_);
    }
    bool await_ready() const noexcept { return state_->result.has_value(); }
    void await_suspend(Task::Handle h) {
      waiting_ = h;
      state_->add(h);
    }
    Result<T> await_resume() {
      waiting_ = {};
      return *state_->result;
    }

   private:
    std::shared_ptr<State> state_;
    Task::Handle waiting_{};
  };
  Awaiter operator co_await() const { return Awaiter(state_); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace qb
