// The car controller in a scene: input to motion, contacts to the car's components, the rescue
// teleport, stored tuning, customisation mode and repeatable autopilot runs.

#include "platform/vehicle/control/car_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "tests/vehicle_control/yard.hpp"

namespace qb {
namespace {

using test::ContactLog;
using test::Yard;

TEST(CarController, ThrottleDrivesForwardThroughATriggerIntoAWall) {
  Yard yard;
  EXPECT_LT(yard.car->speedKmh(), 1);
  EXPECT_FALSE(yard.car->drifting());
  yard.input().press(Key::Up);
  // Thirty frames make a second, so this allows ten. Stepping one frame at a time ends the loop on
  // the frame that logs the first collision; if none comes, the ASSERT below fails.
  for (int i = 0; i < 30 * 10 && yard.contacts->collisions.empty(); ++i) yard.host.frames(1);
  EXPECT_GT(yard.position().z, 15);
  EXPECT_NEAR(yard.position().x, 0, 1.0f) << "straight ahead";
  // ASSERT rather than EXPECT, since triggers[0] is read next. Exactly one entry means that
  // passing through is reported once, not on every frame of overlap.
  ASSERT_EQ(yard.contacts->triggers.size(), 1u);
  EXPECT_EQ(yard.contacts->triggers[0].tag, "Check Point");
  ASSERT_FALSE(yard.contacts->collisions.empty());
  EXPECT_EQ(yard.contacts->collisionTags().front(), "Wall");
}

TEST(CarController, SteeringTurnsTheWayAsked) {
  for (Key key : {Key::Left, Key::Right}) {
    SCOPED_TRACE(keyName(key));
    Yard yard;
    // Up is held too, because a standing car goes nowhere however its wheels are turned. The car
    // faces +z, so right is +x.
    yard.input().press(Key::Up);
    yard.input().press(key);
    yard.host.frames(45);
    if (key == Key::Right) {
      EXPECT_GT(yard.position().x, 0.5f);
    } else {
      EXPECT_LT(yard.position().x, -0.5f);
    }
  }
}

TEST(CarController, ReverseOnTheLeverDrivesBackwardsWithTheBrakePedal) {
  Yard yard;
  yard.car->semiAutomatic = true;
  yard.car->direction = -1;
  yard.input().press(Key::Down);
  yard.host.frames(60);
  EXPECT_LT(yard.position().z, -1);
}

TEST(CarController, MovedObjectTakesTheBodyAlong) {
  Yard yard;
  // Only the scene object is moved here, not the physics body. If the body stayed behind and wrote
  // its own place back, the car would be near its start again after two frames.
  yard.car->object().setPosition({12, 0.2f, -8});
  yard.host.frames(2);
  EXPECT_NEAR(yard.position().x, 12, 0.2f);
  EXPECT_NEAR(yard.position().z, -8, 0.2f);
}

TEST(CarController, CustomisationModeIgnoresThePlayerAndStopsTheAutopilot) {
  Yard yard;
  // Engaged first, so that the Off expected below is a change made by customisation mode and not
  // the starting state.
  engageAutopilot(*yard.car, AutopilotMode::Drift);
  yard.car->setCustomisationMode(true);
  EXPECT_EQ(yard.car->autopilot(), AutopilotMode::Off);
  yard.input().press(Key::Up);
  yard.host.frames(60);
  EXPECT_LT(yard.car->speedKmh(), 1);
}

TEST(CarController, WheelSmokePreviewSpinsTheWheelsOfAHeldCar) {
  Yard yard;
  yard.car->setWheelSmokePreview(true);
  yard.host.frames(45);
  EXPECT_LT(yard.car->speedKmh(), 1);
  const CarPhysics& body = *yard.car->physics();
  EXPECT_GT(body.wheel(kRearLeft).slipSpeed, 3) << "the driven wheels spin";
  yard.car->setWheelSmokePreview(false);
  yard.host.frames(10);
  EXPECT_GT(yard.car->speedKmh(), 1) << "let go, the spinning wheels drive it off";
}

TEST(CarController, WaypointAutopilotDrivesTheLoop) {
  Yard yard;
  GameObject& path = yard.host.runtime.createObject("Path");
  auto& loop = yard.host.runtime.addComponent<AutopilotPath>(path);
  loop.speed = 10;
  const Vec3 corners[] = {{0, 0, 15}, {15, 0, 15}, {15, 0, -15}, {-15, 0, -15}, {-15, 0, 15}};
  // The points are children of the path, made in driving order. The first lies straight ahead of
  // the car, halfway along the side from (-15, 15) to (15, 15), so a lap is 15 + 30 + 30 + 30 + 15
  // = 120 m.
  for (int i = 0; i < 5; ++i) {
    GameObject& p = yard.host.runtime.createObject("P" + std::to_string(i), &path);
    p.setPosition(corners[i]);
  }
  engageAutopilot(*yard.car, AutopilotMode::Waypoints);
  float travelled = 0;
  float farthest = 0;
  Vec3 last = yard.position();
  for (int i = 0; i < 30 * 30; ++i) {
    yard.host.frames(1);
    const Vec3 p = yard.position();
    // Summed frame by frame, as the distance from start to end says little on a closed loop.
    // Height is left out so that bobbing on the springs adds nothing.
    travelled += std::hypot(p.x - last.x, p.z - last.z);
    farthest = std::max(farthest, std::max(std::fabs(p.x), std::fabs(p.z)));
    last = p;
  }
  EXPECT_GT(travelled, 200) << "more than a lap of the 120 m loop";
  EXPECT_LT(farthest, 24) << "stays near the loop";
}

TEST(CarController, TuningIsStoredUnderTheCarsName) {
  Yard yard;
  yard.car->abs = true;
  yard.car->wheelSmokeColor = Color{1, 0, 0.5f, 1};
  yard.car->saveTuning();
  Store& store = *yard.host.store;
  EXPECT_EQ(store.getInt("Car_ABS"), 1);
  EXPECT_TRUE(store.hasKey("Car_WheelsSmokeColor"));

  // Both settings are overwritten so that only loadTuning can bring the saved ones back. Red is 1
  // in the saved colour and in white and would prove nothing, so green and blue are checked.
  yard.car->abs = false;
  yard.car->wheelSmokeColor = Color::white();
  yard.car->loadTuning();
  EXPECT_TRUE(yard.car->abs);
  EXPECT_EQ(yard.car->wheelSmokeColor.g, 0);
  EXPECT_EQ(yard.car->wheelSmokeColor.b, 0.5f);
}

TEST(CarController, SameAutopilotRunGivesTheSameCarTwice) {
  auto run = [] {
    Yard yard;
    engageAutopilot(*yard.car, AutopilotMode::Drift);
    int driftingFrames = 0;
    for (int i = 0; i < 30 * 20; ++i) {
      yard.host.frames(1);
      driftingFrames += yard.car->drifting();
    }
    const Vec3 p = yard.position();
    return std::vector<float>{p.x, p.y, p.z, yard.car->speedKmh(),
                              static_cast<float>(driftingFrames)};
  };
  const auto first = run();
  // Compared without a tolerance: each run builds its own yard, and the slightest difference in
  // place, speed or drifting frames after 20 seconds fails.
  EXPECT_EQ(first, run());
  EXPECT_GT(first[4], 30 * 2) << "the autopilot drifts";
}

}  // namespace
}  // namespace qb
