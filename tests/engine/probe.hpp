/*
 * Records the order in which a runtime calls a component, so that tests can compare it. A Probe
 * call point appends "id:what" to the one Trace that Host places among the runtime's services, and
 * the probe looks it up there on each event. Host builds the runtime, provides the Trace, then
 * registers Probe, which must happen before a scene or description naming "Probe" is read. Tests
 * advance time by calling frames() and may clear the trace to see only what follows.
 */
#pragma once

// A component that records its call points, for tests of the engine host.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb::test {

struct Trace {
  std::vector<std::string> events;
  void clear() { events.clear(); }
};

class Probe : public Component {
 public:
  std::string id;
  ComponentRef<Probe> peer;
  int ticks = 0;
  int lastArg = 0;
  std::string lastText;

  void onCreate() override { rec("create"); }
  void onEnable() override { rec("enable"); }
  void onDisable() override { rec("disable"); }
  void onStart() override { rec("start"); }
  void onUpdate() override {
    if (traceUpdates) rec("update");
  }
  void onTriggerEnter(const TriggerContact& t) override { rec("trigger " + t.tag()); }
  void onSceneLoaded() override { rec("loaded"); }
  void onApplicationQuit() override { rec("quit"); }
  void onDestroy() override { rec("destroy"); }

  void tick() {
    ++ticks;
    rec("tick");
  }
  void takeInt(int v) { lastArg = v; }
  void takeText(const std::string& s) { lastText = s; }

  bool traceUpdates = true;

 private:
  // A probe whose id is still empty records ":create" and the like. Without a Trace among the
  // services the event is dropped.
  void rec(const std::string& what) {
    if (auto* t = runtime().services().find<Trace>()) t->events.push_back(id + ":" + what);
  }
};

inline void registerProbe(ComponentRegistry& r) {
  r.add<Probe>("Probe")
      .field("id", &Probe::id)
      .field("peer", &Probe::peer)
      .op("tick", &Probe::tick)
      .op("takeInt", &Probe::takeInt)
      .op("takeText", &Probe::takeText);
}

// A runtime on an in-memory store and a recording display, reading scenes from a folder.
struct Host {
  // The runtime is built from the store and the display, so both are declared before it;
  // destruction in reverse order lets them outlive it.
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime;
  Trace& trace;

  explicit Host(std::string scenesDir = "")
      : runtime(RuntimeConfig{scenesDir, "en"}, *store, display),
        trace(runtime.services().provide(std::make_unique<Trace>())) {
    registerProbe(runtime.registry());
  }
  void frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) runtime.step(dt);
  }
};

inline std::string fixtures(const std::string& sub) {
  return std::string(QB_TEST_FIXTURES_DIR) + "/" + sub;
}

}  // namespace qb::test
