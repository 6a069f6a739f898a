#pragma once

// A headless game on the garage fixture (tests/fixtures/garage): three cars (Alpha owned from the
// start, Beta for 500 money and 20 km with three spoiler variants, Gamma for three green
// packages and the gift car), the menu panels and an in-memory store.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "garage/car_select_system.hpp"
#include "garage/menu_script.hpp"
#include "garage/savebox_controller.hpp"
#include "tests/support/fixture_game.hpp"

namespace qb::test {

struct GarageHost : FixtureGame {
  GarageHost() : FixtureGame("garage") {}

  // Loads the garage and runs its first frame.
  void start() {
    const auto error = host.runtime.loadSceneNow("Garage");
    ASSERT_FALSE(error) << *error;
    frame();
  }
  void frame(float dt = 1.0f / 30) { host.runtime.step(dt); }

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
