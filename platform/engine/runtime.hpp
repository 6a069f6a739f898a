#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/event_queue.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/services.hpp"

namespace qb {

class Store;
class SceneLibrary;
struct ObjectDesc;
struct PrefabDesc;

// A typed view of a live list: iterates the components as T*.
template <class T>
class LiveList {
 public:
  explicit LiveList(const std::vector<Component*>* list) : list_(list) {}
  struct iterator {
    std::vector<Component*>::const_iterator it;
    T* operator*() const { return static_cast<T*>(*it); }
    iterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const iterator& o) const { return it != o.it; }
  };
  iterator begin() const { return {list_->begin()}; }
  iterator end() const { return {list_->end()}; }
  std::size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }

 private:
  const std::vector<Component*>* list_;
};

// A part of the platform that takes its turn in every frame (physics, audio, rendering hooks).
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  // Before the per-frame steps, with the scaled frame time (physics steps and contacts).
  virtual void beforeUpdate(float /*dt*/) {}
  // After the per-frame steps and timed calls (cameras, effects).
  virtual void afterUpdate(float /*dt*/) {}
  // When a scene's objects are about to be destroyed by a scene load.
  virtual void onSceneUnload() {}
  // When a scene load has built and started the new scene's objects (before its first frame).
  virtual void onSceneLoaded() {}
};

struct RuntimeConfig {
  std::filesystem::path scenesDir;
  std::string systemLanguage = "en";  // the device's language (ISO 639-1)
};

// The engine host: owns the objects of the current scene and every service, and runs frames.
//
// A frame: runs the events other threads posted, starts pending start steps, runs the frame
// hooks (physics and contacts), the per-frame steps, then due timed calls and waiting tasks
// (with those whose completion came), then the late hooks; at its end destroys what was
// destroyed during it, performs a requested scene load and commits the store.
class Runtime {
 public:
  Runtime(RuntimeConfig config, Store& store, Display& display);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- services ---
  Store& store() { return store_; }
  Log& log() { return log_; }
  Display& display() { return display_; }
  InputState& input() { return input_; }
  ComponentRegistry& registry() { return registry_; }
  SceneLibrary& scenes() { return *scenes_; }
  ServiceBag& services() { return services_; }
  const std::string& systemLanguage() const { return config_.systemLanguage; }
  void setSystemLanguage(std::string code) { config_.systemLanguage = std::move(code); }
  // The local date and time; the device's clock unless a run or a test sets another.
  WallClock& clock() { return *clock_; }
  const WallClock& clock() const { return *clock_; }
  void setClock(std::unique_ptr<WallClock> clock) { clock_ = std::move(clock); }
  // Where other threads post events; drained at the start of every frame.
  EventQueue& events() { return events_; }
  void addHook(FrameHook* hook) { hooks_.push_back(hook); }
  void removeHook(FrameHook* hook);

  // --- time ---
  float deltaTime() const { return deltaTime_; }  // scaled frame time, s
  float unscaledDeltaTime() const { return unscaledDt_; }
  double time() const { return time_; }  // scaled game time, s
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frame_; }

  // --- frames ---
  // One logic step of `unscaledDt` seconds. The targets call it at the fixed logic rate, as
  // many times per drawn frame as their FrameClock says.
  void step(float unscaledDt);
  // Application quit: the quit step of every live component, then the store commits.
  void quit();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  // --- scenes ---
  // Loads a scene now (used for the first scene); returns an error text on failure, leaving the
  // current scene as it was.
  std::optional<std::string> loadSceneNow(std::string_view name);
  // Loads a scene at the end of the current frame, replacing every object not kept across loads.
  void loadScene(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  const std::optional<std::string>& lastLoadError() const { return lastLoadError_; }

  // --- objects ---
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  template <class T>
  T& addComponent(GameObject& obj) {
    auto& t = static_cast<T&>(attach(obj, registry_.of<T>(), registry_.of<T>().create()));
    activateNew(t);
    return t;
  }
  Component& addComponent(GameObject& obj, const ComponentType& type);
  // Copies a template at a position and rotation; its components run their creation and enable
  // steps at once, their start step before their first frame.
  GameObject* instantiate(const PrefabDesc& prefab, Vec3 position, Quat rotation);
  // Destroyed at the end of the frame (it stops taking part in the frame at once).
  void destroy(GameObject& obj);
  void keepAcrossLoads(GameObject& obj);

  GameObject* find(std::string_view nameOrPath) const;  // visible objects only
  GameObject* findWithTag(std::string_view tag) const;  // visible objects only
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const {
    for (auto* o : roots_)
      if (!o->destroyed_)
        if (auto* c = o->getComponentInChildren<T>()) return c;
    return nullptr;
  }
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size() - objectHoles_; }
  // The live components of one registered type (exactly that type, not subclasses), in no
  // particular order; kept as components go live and stop, so walking them costs only them.
  // Compare serial() for the order of attachment. Switching components of the type on or off
  // while walking its list moves entries: collect first, then act.
  const std::vector<Component*>& liveOfType(const ComponentType& type) const;
  template <class T>
  LiveList<T> live() const {
    const ComponentType* t = registry_.find(std::type_index(typeid(T)));
    return LiveList<T>(t ? &liveOfType(*t) : &noLive_);
  }
  template <class Fn>
  void forEachComponent(Fn&& fn) const {
    for (auto& o : objects_)
      if (o && !o->destroyed_)
        for (auto& c : o->components_) fn(*c);
  }

  Scheduler& scheduler() { return scheduler_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;

  Component& attach(GameObject& obj, const ComponentType& type, std::unique_ptr<Component> c);
  void activateNew(Component& c);
  void registerTree(GameObject& root, std::vector<Component*>& created);
  void runCreationAndEnable(const std::vector<Component*>& comps);
  void refreshLive(Component& c);
  void setLive(Component& c, bool live);
  void runPendingStarts();
  void endOfFrame();
  void addObject(std::unique_ptr<GameObject> obj);
  void addToUpdateList(Component& c);
  // Destroying is two passes over a batch (a frame's destroy queue, a scene unload): first the
  // destroy steps of every object, children before parents, each object's handles going null
  // as its steps end; then each list the dead leave is pruned once and the objects are freed.
  void runDestroySteps(GameObject& obj, std::vector<GameObject*>& dead);
  void freeDead(const std::vector<GameObject*>& dead);
  void compactObjects();
  void performLoad();
  GameObject* findInTree(GameObject* o, std::string_view name) const;
  void adoptRoots(std::vector<std::unique_ptr<GameObject>>& built);

  RuntimeConfig config_;
  Store& store_;
  Display& display_;
  Log log_;
  InputState input_;
  ComponentRegistry registry_;
  std::unique_ptr<SceneLibrary> scenes_;
  Scheduler scheduler_;
  std::vector<FrameHook*> hooks_;

  // Every object, roots and children, in creation order; freed ones leave a null hole until
  // the list is compacted.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t objectHoles_ = 0;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updateList_;
  std::vector<Component*> startQueue_;
  std::vector<Handle<GameObject>> destroyQueue_;
  bool updateListDirty_ = false;
  std::vector<std::vector<Component*>> liveByType_;  // by ComponentType::index
  const std::vector<Component*> noLive_;
  std::uint64_t nextSerial_ = 0;

  std::string sceneName_;
  std::optional<std::string> pendingLoad_;
  std::optional<std::string> lastLoadError_;

  float deltaTime_ = 0, unscaledDt_ = 0, timeScale_ = 1;
  double time_ = 0;
  std::uint64_t frame_ = 0;
  bool quitRequested_ = false;
  bool quitDone_ = false;

  std::unique_ptr<WallClock> clock_ = std::make_unique<SystemClock>();
  EventQueue events_;

  // Declared last, so destroyed first of the members; ~Runtime destroys every object before.
  ServiceBag services_;
};

}  // namespace qb
