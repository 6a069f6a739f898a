#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/op_arg.hpp"
#include "platform/engine/task.hpp"

namespace qb {

class Runtime;
class Log;
class Store;
struct ComponentType;
struct OperationInfo;
class WallClock;
namespace detail {
class CompletionWaiters;
}

// What a collision contact tells a component, from its own object's side: each object that
// takes part is told, with the other one.
struct Collision {
  GameObject* other = nullptr;  // the other object; null if it is gone or not known
  std::string otherTag;
  float impulse = 0;        // N·s the contact exchanged in its first step
  float relativeSpeed = 0;  // m/s along the contact normal, just before the hit
  Vec3 point{};             // world position of the contact
};

// What entering a trigger volume tells a component: the car's components are told of the
// trigger, the trigger's own components of the car.
struct TriggerContact {
  GameObject* other = nullptr;  // the other object; null if it is gone
  std::string otherTag;
  const std::string& tag() const { return otherTag; }
};

// Behaviour attached to a GameObject. Override the call points you need; each has an empty
// default. Components are created by the runtime (from a scene file or addComponent).
class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& object() const { return *object_; }
  Runtime& runtime() const { return object_->runtime(); }
  const ComponentType& type() const { return *type_; }
  Handle<Component> handle() const { return cell_.handle(); }

  // The component's own switch; it is live (enable step done) while enabled and its object is
  // visible in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool live() const { return live_; }
  // Order of attachment to an object: lower is older.
  std::uint64_t serial() const { return serial_; }

  // --- call points ---
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onTriggerEnter(const TriggerContact& /*contact*/) {}
  virtual void onCollision(const Collision& /*contact*/) {}
  virtual void onSceneLoaded() {}
  virtual void onApplicationQuit() {}
  virtual void onDestroy() {}

  // --- timed calls, by operation name, on scaled game time ---
  void invoke(std::string_view operation, float delaySeconds);
  // Every call schedules a new series; series of the same name are never merged.
  void invokeRepeating(std::string_view operation, float firstDelaySeconds, float periodSeconds);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;
  bool isInvoking() const;

  // --- waiting tasks ---
  void startTask(Task task);
  struct WaitAwaiter {
    Component* owner;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
  };
  // co_await wait(s): continue after s seconds of scaled game time (at least one frame).
  WaitAwaiter wait(float seconds) { return {this, seconds}; }
  // A task can also co_await a Completion<T> (completion.hpp) for a result or a failure.
  std::size_t runningTasks() const { return tasks_.size(); }

  // Calls an operation of this component by name (a programmer error if it does not exist).
  void call(std::string_view operation, const OpArg& arg = {});

  // Convenience access to the runtime's services.
  Log& log() const;
  Store& store() const;
  float deltaTime() const;
  const WallClock& wallClock() const;  // the local date and time

 private:
  friend class Runtime;
  friend class Scheduler;
  friend class SceneBuilder;
  friend class ComponentRegistry;
  friend class detail::CompletionWaiters;

  void finishTask(std::coroutine_handle<> h);
  // Resumes one of this component's tasks in the scheduler's next pass, on no game time.
  void resumeSoon(std::coroutine_handle<> h);
  void noteInvokeFired(const OperationInfo* op);

  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  HandleCell<Component> cell_{this};
  std::uint32_t slot_ = 0;
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t updateIndex_ = kNotListed;  // place in the runtime's update list
  std::size_t startIndex_ = 0;            // place in the start queue while startQueued_
  std::uint32_t liveIndex_ = 0;           // place in the runtime's live list of its type, while live
  std::uint64_t serial_ = 0;              // order of attachment, oldest first
  bool enabled_ = true;
  bool live_ = false;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  std::vector<std::pair<const OperationInfo*, int>> liveInvokes_;
  std::vector<std::coroutine_handle<>> tasks_;
};

// A typed weak reference to a component; null once the component is destroyed.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(Handle<Component> h) : h_(std::move(h)) {}
  explicit ComponentRef(T* c) : h_(c ? c->handle() : Handle<Component>()) {}

  T* get() const { return static_cast<T*>(h_.get()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Handle<Component> h_;
};

}  // namespace qb
