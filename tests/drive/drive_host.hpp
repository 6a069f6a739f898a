#pragma once

// A headless game on the driving fixture scenes (tests/fixtures/drive) with an in-memory store: the
// player car comes from the scene's spawner, and a test drives the scoring rules by forcing the car
// controller's drifting flag and speed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "drive/car_drifting.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "tests/support/fixture_game.hpp"

namespace qb::test {

// A frame of a quarter second keeps tick arithmetic away from the 0.1 s boundaries.
inline constexpr float kDt = 0.25f;

struct DriveHost : FixtureGame {
  DriveHost() : FixtureGame("drive") {}

  VehicleSettings& settings() { return vehicleSettings(host.runtime); }

  // Loads a scene now: creation and enable steps run, the first frame has not.
  void load(std::string_view scene) {
    const auto error = host.runtime.loadSceneNow(scene);
    ASSERT_FALSE(error) << *error;
  }
  void frames(int n, float dt = kDt) { host.frames(n, dt); }

  GameObject& car() {
    GameObject* c = host.runtime.findWithTag("Player");
    if (!c) ADD_FAILURE() << "no player car";
    return *c;
  }
  CarController& controller() { return *car().getComponent<CarController>(); }
  CarDrifting& scorer() { return *car().getComponent<CarDrifting>(); }
};

}  // namespace qb::test
