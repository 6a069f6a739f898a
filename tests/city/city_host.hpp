#pragma once

// A headless game on the city fixture scenes (tests/fixtures/city) with a real store file in a
// fresh folder. A test moves the player's car by setting its position: the physics body follows
// at the next step and the car enters whatever trigger volume it lands in.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_components.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "tests/store/store_test_util.hpp"
#include "tests/support/scene_lookup.hpp"

namespace qb::test {

inline constexpr float kFrame = 1.0f / 30;  // s

struct CityHost {
  std::unique_ptr<Store> store;
  RecordingDisplay display;
  std::unique_ptr<Runtime> runtime;

  explicit CityHost(const std::filesystem::path& storeFile)
      : store(Store::open(storeFile, [](std::string_view) {})),
        runtime(std::make_unique<Runtime>(
            RuntimeConfig{std::string(QB_TEST_FIXTURES_DIR) + "/city", "en"}, *store, display)) {
    registerGameComponents(runtime->registry());
    provideGameServices(*runtime, GameOptions{});
  }
  ~CityHost() {
    runtime->quit();
    runtime.reset();
  }

  // Loads a scene now and runs its first frame (start steps).
  void load(std::string_view scene) {
    const auto error = runtime->loadSceneNow(scene);
    ASSERT_FALSE(error) << *error;
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->step(kFrame);
  }
  // Puts the car at a place on the ground and lets the physics take it there.
  void driveTo(Vec3 at) {
    car().setPosition({at.x, car().position().y, at.z});
    frames(3);
  }

  GameObject& car() {
    GameObject* c = playerCars(*runtime).object();
    if (!c) ADD_FAILURE() << "no player car";
    return *c;
  }
  CarController& controller() { return *playerCarController(*runtime); }
  // The car without its body: it stays exactly where a test puts it.
  void holdCarStill() { controller().setEnabled(false); }

  // An object by its path from a root, shown or hidden.
  GameObject* object(std::string_view path) { return objectAt(*runtime, path); }
  bool shown(std::string_view path) { return shownAt(*runtime, path); }
  template <class T>
  T& at(std::string_view path) {
    return componentAt<T>(*runtime, path);
  }
  Label& bonusText() { return at<Label>("HUD/Bonus_Text"); }
  int money() { return store->getInt("Money"); }
  int linesMentioning(std::string_view what) {
    int n = 0;
    for (const std::string& line : runtime->log().lines())
      if (line.find(what) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace qb::test
