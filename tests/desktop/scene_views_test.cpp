// What the window shows of a running game, without a window: which camera looks at the scene,
// and the smoke and skid marks a drifting car leaves. Real scenes, headless frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/desktop/camera_director.hpp"
#include "platform/desktop/particles.hpp"
#include "platform/desktop/skid_marks.hpp"
#include "platform/desktop/vehicle_effects.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {
namespace {

// Steps real scenes at a fixed 30 frames a second, then checks the view, the smoke and the skid
// marks those steps left behind. Game::frames carries the data: the runtime steps first, then the
// wheel effects and the camera read the state it reached. Smoke, skids and camera live as long as
// their Game, so later calls build on earlier ones and each test starts with a new Game.
constexpr float kFrame = 1.0f / 30;

struct Game {
  // Members are built in this order and destroyed in reverse, so display exists before session
  // receives it and outlives it.
  RecordingDisplay display;
  GameSession session;
  CameraDirector cameras;
  SmokeParticles smoke;
  SkidMarks skids;

  Game(const char* scene, bool autopilot) : session(config(scene, autopilot), display) {
    const auto error = session.start();
    // EXPECT, because a fatal ASSERT returns from its function and cannot be used in a
    // constructor.
    EXPECT_FALSE(error) << *error;
  }
  static SessionConfig config(const char* scene, bool autopilot) {
    SessionConfig c;
    c.scenesDir = QB_SOURCE_SCENES_DIR;
    c.scene = scene;
    c.driftAutopilot = autopilot;
    c.logSink = [](std::string_view) {};
    return c;
  }
  Runtime& runtime() { return session.runtime(); }
  // Returns the view of the last frame only; a test that needs every view calls frames(1) in a
  // loop.
  DirectedView frames(int n) {
    DirectedView v;
    for (int i = 0; i < n; ++i) {
      runtime().step(kFrame);
      feedWheelEffects(runtime(), smoke, skids, runtime().deltaTime());
      v = cameras.update(runtime(), kFrame, 0);
    }
    return v;
  }
  CarController& car() {
    GameObject* player = runtime().findWithTag("Player");
    EXPECT_NE(player, nullptr);
    return *player->getComponent<CarController>();
  }
};

TEST(SceneViews, TheDrivenCarIsChasedAndOrbitedInCustomisation) {
  Game game("DriftArena", false);
  DirectedView v = game.frames(3);
  EXPECT_EQ(v.kind, DirectedView::Kind::Chase);
  const Vec3 car = game.car().object().position();
  EXPECT_LT(distance(v.view.eye, car), 10.0f);
  EXPECT_GT(v.view.eye.y, car.y);  // above, looking down at it

  game.car().setCustomisationMode(true);
  v = game.frames(2);
  EXPECT_EQ(v.kind, DirectedView::Kind::Orbit);
  game.car().setCustomisationMode(false);
  EXPECT_EQ(game.frames(1).kind, DirectedView::Kind::Chase);
}

TEST(SceneViews, ASceneWithoutACarUsesItsOwnCamera) {
  Game game("Garage", false);
  const DirectedView v = game.frames(2);
  // Finding a Player skips the test instead of failing it, since the checks below hold only for a
  // scene without one.
  if (game.runtime().findWithTag("Player")) GTEST_SKIP() << "the garage has a car now";
  EXPECT_EQ(v.kind, DirectedView::Kind::Scene);
  GameObject* camera = game.runtime().find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(v.view.eye, camera->position());
}

TEST(SceneViews, ADriftLeavesSmokeInTheCarsColourAndSkidMarks) {
  Game game("DriftArena", true);
  // Set before the first frame, so no puff is made in the default colour.
  game.car().wheelSmokeColor = {0.2f, 0.4f, 1.0f, 1};
  game.frames(8 * 30);
  // Fatal when empty, or the loop below would pass without checking a puff.
  ASSERT_FALSE(game.smoke.puffs().empty());
  EXPECT_FALSE(game.skids.segments().empty());
  for (const auto& puff : game.smoke.puffs()) {
    EXPECT_EQ(puff.color.b, 1.0f);
    EXPECT_GT(puff.position.y, -0.5f);  // from the tyres on the floor, not from under it
  }
  for (const auto& s : game.skids.segments()) EXPECT_NEAR(s.a0.y, 0.02f, 0.15f);  // on the floor
}

TEST(SceneViews, GaragePreviewsSmokeTheHeldCarAndShowFlamesBehindIt) {
  Game game("DriftArena", false);
  game.frames(10);
  game.car().setWheelSmokePreview(true);
  game.car().setExhaustFlamePreview(true);
  // Game::frames does not feed this set, so the loop feeds it once after each step, 45 frames or
  // 1.5 s in all.
  SmokeParticles flames(exhaustFlameParams());
  for (int i = 0; i < 45; ++i) {
    game.frames(1);
    feedExhaustFlames(game.runtime(), flames, kFrame);
  }
  EXPECT_LT(game.car().speedKmh(), 1) << "held in place";
  EXPECT_FALSE(game.smoke.puffs().empty()) << "its wheels spin and smoke";
  ASSERT_FALSE(flames.puffs().empty());
  const CarPhysics& body = *game.car().physics();
  for (const auto& f : flames.puffs()) {
    const Vec3 d = f.position - body.position();
    // Projects the offset onto the car's forward direction, ignoring height. With forward along
    // +z, a flame at z = -2 from the body gives -2 and passes; one at -1 fails.
    EXPECT_LT(d.x * body.forward().x + d.z * body.forward().z, -1.5f) << "behind the car";
  }

  game.car().setExhaustFlamePreview(false);
  // Only the flames advance here, by 15 / 30 = 0.5 s, while the game stands still.
  for (int i = 0; i < 15; ++i) feedExhaustFlames(game.runtime(), flames, kFrame);
  EXPECT_TRUE(flames.puffs().empty()) << "they die out at once";
}

TEST(SceneViews, TheChaseCameraShowsTheAutopilotsSlides) {
  Game game("DriftArena", true);
  std::vector<float> shares;
  for (int i = 0; i < 12 * 30; ++i) {
    const DirectedView v = game.frames(1);
    const CarPhysics& body = *game.car().physics();
    const float slip = body.bodySlipAngle();
    // The lower bound also keeps the division by slip below away from zero.
    if (std::fabs(slip) < 0.45f || std::fabs(slip) > 0.8f) continue;  // slides of 26-46°
    const Vec3 f = body.forward();
    const float look = std::atan2(v.view.target.x - v.view.eye.x, v.view.target.z - v.view.eye.z);
    // Wraps the difference into half a turn either way: a look of 3.1 and a heading of -3.1 differ
    // by 6.2, which becomes about -0.08.
    const float shown = std::remainder(look - std::atan2(f.x, f.z), 6.2831853f);
    // The share of the slide that the view shows: 0.35 shown of a 0.5 slip is 0.7. It is negative
    // if the camera turns to the opposite side.
    shares.push_back(shown / slip);
  }
  ASSERT_GT(shares.size(), 30u) << "the autopilot slides";
  std::sort(shares.begin(), shares.end());
  const float median = shares[shares.size() / 2];
  RecordProperty("median_share", std::to_string(median));
  EXPECT_GT(median, 0.5f) << "a 30° slide shows at least 15°";
  EXPECT_LT(median, 0.85f) << "the camera turns part of the way, not all of it";
}

TEST(SceneViews, AParkedCarLeavesNoMarks) {
  Game game("DriftArena", false);
  game.frames(3 * 30);
  EXPECT_TRUE(game.smoke.puffs().empty());
  EXPECT_TRUE(game.skids.segments().empty());
}

}  // namespace
}  // namespace qb
