#pragma once

// A headless game on one folder of fixture scenes (tests/fixtures/<folder>) with an in-memory
// store, the game's components and services, and its objects found by their path, for the test
// hosts of the subsystems.

#include <string>
#include <string_view>

#include "app/game_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/scene_lookup.hpp"

namespace qb::test {

struct FixtureGame {
  Host host;

  explicit FixtureGame(const std::string& folder) : host(fixtures(folder)) {
    registerGameComponents(host.runtime.registry());
    provideGameServices(host.runtime, GameOptions{});
  }

  Runtime& runtime() { return host.runtime; }
  Store& store() { return *host.store; }

  // An object by its path from a root, shown or hidden.
  GameObject* object(std::string_view path) { return objectAt(host.runtime, path); }
  bool shown(std::string_view path) { return shownAt(host.runtime, path); }
  template <class T>
  T& at(std::string_view path) {
    return componentAt<T>(host.runtime, path);
  }
  Label& label(std::string_view path) { return at<Label>(path); }
};

}  // namespace qb::test
