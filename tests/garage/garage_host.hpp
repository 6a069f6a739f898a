#pragma once

// A headless game on the garage fixture (tests/fixtures/garage): three cars (Alpha owned from the
// start, Beta for 500 money and 20 km with three spoiler variants, Gamma for three green
// packages and the gift car), the menu panels and an in-memory store.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/game_components.hpp"
#include "garage/car_select_system.hpp"
#include "garage/menu_script.hpp"
#include "garage/savebox_controller.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/scene_lookup.hpp"

namespace qb::test {

struct GarageHost {
  Host host{fixtures("garage")};

  GarageHost() {
    registerGameComponents(host.runtime.registry());
    provideGameServices(host.runtime, GameOptions{});
  }

  Runtime& runtime() { return host.runtime; }
  Store& store() { return *host.store; }

  // Loads the garage and runs its first frame.
  void start() {
    const auto error = host.runtime.loadSceneNow("Garage");
    ASSERT_FALSE(error) << *error;
    frame();
  }
  void frame(float dt = 1.0f / 30) { host.runtime.step(dt); }

  GameObject* object(std::string_view path) { return objectAt(host.runtime, path); }
  bool shown(std::string_view path) { return shownAt(host.runtime, path); }
  template <class T>
  T& at(std::string_view path) {
    return componentAt<T>(host.runtime, path);
  }
  Label& label(std::string_view path) { return at<Label>(path); }
  MenuScript& menu() { return at<MenuScript>("Scripts"); }
  CarSelectSystem& carousel() { return at<CarSelectSystem>("Scripts"); }
  SaveboxController& catalogue() { return at<SaveboxController>("Scripts"); }
  std::string header() { return label("Canvas/Header").text; }
  void pressEscape() {
    host.runtime.input().press(Key::Escape);
    frame();
    host.runtime.input().release(Key::Escape);
  }
};

}  // namespace qb::test
