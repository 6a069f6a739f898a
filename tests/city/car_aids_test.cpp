// The car aids: the jump key, the tail lights, and the repair and reset buttons.

#include <gtest/gtest.h>

#include <string>

#include "city/car_buttons.hpp"
#include "city/fren.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/vehicle/control/driving_controls.hpp"
#include "platform/vehicle/physics/car_physics.hpp"
#include "tests/city/city_host.hpp"

namespace qb::test {
namespace {

// Drives the car aids through the same inputs a player has, key presses, a brake pedal and
// on-screen buttons, then steps whole frames and reads back the car or its lights. Each case gets
// its own temporary store and host, so nothing carries over between cases. The jump tests that
// need exact heights switch the controller off first, while the others let the physics run. The
// two colours are the lit and unlit states that the tail light tests compare against.
const Color kRed{1, 0, 0, 1};
const Color kGrey{150.0f / 255, 150.0f / 255, 150.0f / 255, 1};

TEST(CarJumper, EachPressOfJLiftsTheCarByItsJumpDistanceOnce) {
  const struct Case {
    const char* what;
    int presses;
    int heldFrames;
    float lift;
  } cases[] = {{"one tap", 1, 1, 10}, {"two taps", 2, 1, 20}, {"held", 1, 20, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CityHost h(dir / "store.db");
    h.load("City");
    // With the controller off nothing pulls the car down between frames, so the heights can be
    // compared exactly: two taps from 1 end at 21, and a 20-frame hold ends at 11.
    h.holdCarStill();
    h.car().setPosition({0, 1, 0});
    for (int i = 0; i < c.presses; ++i) {
      h.runtime->input().press(Key::J);
      h.frames(c.heldFrames);
      h.runtime->input().release(Key::J);
      // A frame with the key up separates the taps; without it the second press could look like
      // one long hold.
      h.frames(1);
    }
    EXPECT_EQ(h.car().position().y, 1 + c.lift);
  }
}

TEST(CarJumper, APressWhileThePauseMenuIsUpDoesNotJump) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  h.holdCarStill();
  h.car().setPosition({0, 1, 0});
  pauseService(*h.runtime).set(PauseReason::Menu, true);
  h.runtime->input().press(Key::J);
  h.frames(1);
  EXPECT_EQ(h.car().position().y, 1);
}

TEST(CarJumper, TheCarRisesAndComesDownAgain) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  h.frames(30);
  const float rest = h.car().position().y;
  h.runtime->input().press(Key::J);
  h.frames(1);
  h.runtime->input().release(Key::J);
  // The bound is 9, not the full 10, because the body is live here and may already be falling
  // within this frame.
  EXPECT_GT(h.car().position().y, rest + 9);
  h.frames(90);
  EXPECT_NEAR(h.car().position().y, rest, 0.2f);
}

TEST(Fren, TailLightsAreRedWithTheBrakePedalOrInReverse) {
  const struct Case {
    const char* what;
    bool pedal;
    bool semiAutomatic;
    int direction;
    bool red;
  } cases[] = {
      {"nothing", false, false, 1, false},
      {"pedal", true, false, 1, true},
      {"reverse lever", false, true, -1, true},
      {"pedal in reverse", true, true, -1, true},
      {"forward lever", false, true, 1, false},
      {"lever ignored by the automatic box", false, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CityHost h(dir / "store.db");
    h.load("City");
    CarController& car = h.controller();
    // The lever direction counts only together with this flag: direction -1 gives red when it is
    // set and grey when it is not.
    car.semiAutomatic = c.semiAutomatic;
    car.direction = c.direction;
    if (c.pedal) h.at<PedalControl>("VDX/Brake").press();
    h.frames(2);
    EXPECT_EQ(h.at<MeshRenderer>("Car0/Taillights").color, c.red ? kRed : kGrey);
    EXPECT_EQ(h.at<MeshRenderer>("ParkedCar/Taillights").color, Color::white())
        << "another car's lights are not the player's";
    // Letting go of the pedal in a forward gear turns them grey in the same frame.
    h.at<PedalControl>("VDX/Brake").release();
    // The lever must go forward as well, or the reverse cases would stay red after the pedal is
    // released.
    car.direction = 1;
    h.frames(1);
    EXPECT_EQ(h.at<MeshRenderer>("Car0/Taillights").color, kGrey);
  }
}

TEST(Fren, TheAutomaticBoxsReverseGearTurnsThemRed) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  h.frames(30);
  // Holding the brake at a standstill engages reverse.
  h.runtime->input().press(Key::Down);
  // Stops at the first negative gear and gives up after 60 frames, which is two seconds.
  for (int i = 0; i < 60 && h.controller().gear() >= 0; ++i) h.frames(1);
  ASSERT_LT(h.controller().gear(), 0);
  h.frames(1);
  EXPECT_EQ(h.at<MeshRenderer>("Car0/Taillights").color, kRed);
}

TEST(CarButtons, RepairAsksTheVehicleLayerAndResetPutsTheCarUpright) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  h.frames(10);
  EXPECT_EQ(h.at<RepairScript>("Scripts").script.get(), &h.controller());

  h.at<Button>("VDX/RepairButton").click();
  EXPECT_TRUE(h.controller().repairRequest);
  // The click only raises the request; it takes a frame for it to be handled.
  h.frames(1);
  EXPECT_FALSE(h.controller().repairRequest) << "carried out and cleared by the vehicle layer";
  EXPECT_EQ(h.controller().damage(), 0);

  CarPhysics& body = *h.controller().physics();
  body.teleport({10, 1.5f, 10}, Quat::fromEulerDegrees({0, 0, 180}));
  h.frames(30);
  // If the car had righted itself during that second, the reset below would prove nothing.
  ASSERT_LT(body.up().y, 0) << "on its roof";
  h.at<Button>("VDX/ResetButton").click();
  h.frames(30);
  // An up.y of 0.95 allows a tilt of about 18 degrees.
  EXPECT_GT(body.up().y, 0.95f);
  EXPECT_NEAR(h.car().position().x, 10, 1.0f) << "where it stands";
}

}  // namespace
}  // namespace qb::test
