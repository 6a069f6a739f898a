#pragma once

// A headless game on the driving fixture scenes (tests/fixtures/drive) with an in-memory store: the
// player car comes from the scene's spawner, and a test drives the scoring rules by forcing the car
// controller's drifting flag and speed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/game_components.hpp"
#include "drive/car_drifting.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/scene_lookup.hpp"

namespace qb::test {

// A frame of a quarter second keeps tick arithmetic away from the 0.1 s boundaries.
inline constexpr float kDt = 0.25f;

struct DriveHost {
  Host host{fixtures("drive")};

  DriveHost() {
    registerGameComponents(host.runtime.registry());
    provideGameServices(host.runtime, GameOptions{});
  }

  Runtime& runtime() { return host.runtime; }
  Store& store() { return *host.store; }
  VehicleSettings& settings() { return vehicleSettings(host.runtime); }

  // Loads a scene now: creation and enable steps run, the first frame has not.
  void load(std::string_view scene) {
    const auto error = host.runtime.loadSceneNow(scene);
    ASSERT_FALSE(error) << *error;
  }
  void frames(int n, float dt = kDt) { host.frames(n, dt); }

  // An object by its path from a root, shown or hidden.
  GameObject* object(std::string_view path) { return objectAt(host.runtime, path); }
  bool shown(std::string_view path) { return shownAt(host.runtime, path); }
  template <class T>
  T& at(std::string_view path) {
    return componentAt<T>(host.runtime, path);
  }
  Label& label(std::string_view path) { return at<Label>(path); }

  GameObject& car() {
    GameObject* c = host.runtime.findWithTag("Player");
    if (!c) ADD_FAILURE() << "no player car";
    return *c;
  }
  CarController& controller() { return *car().getComponent<CarController>(); }
  CarDrifting& scorer() { return *car().getComponent<CarDrifting>(); }
};

}  // namespace qb::test
