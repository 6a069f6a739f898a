// The three drift arenas as shipped: every catalogue car spawns under its own name, the HUD the
// scorer and menus expect is there, each arena has an edge a car can fall from and be brought
// back, and a drift run scores the same however long the drawn frames take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "drive/car_drifting.hpp"
#include "drive/car_spawner.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/scene_desc.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "tests/support/scene_session.hpp"

namespace qb {
namespace {

// Loads each arena from the source scenes and checks it by stepping its runtime 1/30 s at a time.
// Arena wraps a scene session and writes choices such as the car, the steering mode or the units
// to the store before loading, since the scene is built from them. The last part works
// differently: driftRun plays a whole timed run through GameSession and HeadlessRunner with drawn
// frames of a chosen length, and returns a DriftOutcome that can be compared with that of a steady
// run.
constexpr const char* kArenas[] = {"DriftArena", "DriftArena1", "DriftArena2"};

// An arena as shipped; `prepare` fills the store before the scene loads.
struct Arena : test::SceneSession {
  Arena(const std::string& scene, const std::function<void(Store&)>& prepare)
      : SceneSession(QB_SOURCE_SCENES_DIR, scene, prepare) {}
  Arena(const std::string& scene, int selectedCar = 0)
      : Arena(scene, [&](Store& s) { s.setInt("SelectedCar", selectedCar); }) {}
};

TEST(Arenas, EveryCatalogueCarSpawnsWithItsNameAndHandling) {
  for (const char* scene : kArenas) {
    SCOPED_TRACE(scene);
    // This session serves as the reference list of cars. It has to outlive the inner loop, which
    // reads `spawner->cars` while further sessions load one car each.
    Arena first(scene);
    auto* spawner = first.runtime().findComponent<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_GE(spawner->cars.size(), 13u);
    std::vector<float> masses;
    for (std::size_t i = 0; i < spawner->cars.size(); ++i) {
      SCOPED_TRACE(i);
      Arena arena(scene, static_cast<int>(i));
      GameObject* car = arena.player();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->name(), spawner->cars[i].desc->root->name);
      EXPECT_NE(car->getComponent<CarDrifting>(), nullptr);
      auto* controller = car->getComponent<CarController>();
      ASSERT_NE(controller, nullptr);
      // An empty message means that validation found nothing to report.
      EXPECT_EQ(controller->params().validate(), "");
      masses.push_back(controller->params().mass);
      // Looks at the first log line only, where a complaint about the stored selection would
      // appear; an empty log passes.
      EXPECT_TRUE(arena.log.empty() || arena.log.front().find("SelectedCar") == std::string::npos);
    }
    // After sorting, last minus first is the spread of the masses. A spread near zero would mean
    // that the cars share one set of parameters.
    std::sort(masses.begin(), masses.end());
    EXPECT_GT(masses.back() - masses.front(), 200) << "the cars differ in mass";
  }
}

TEST(Arenas, HudAndMenusAreWhereTheScorerAndMenusLook) {
  for (const char* scene : kArenas) {
    SCOPED_TRACE(scene);
    Arena arena(scene);
    arena.runtime().step(1.0f / 30);
    // A null from find stands for "not shown" here: PauseCanvas gives null until Escape is pressed
    // below and is found afterwards.
    EXPECT_EQ(arena.runtime().find("CurrentPoint_Text"), nullptr) << "no drift yet";
    for (const char* name : {"TotalPoint_Text", "TimeLeft_Text"}) {
      GameObject* label = arena.runtime().find(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_NE(label->getComponent<Label>(), nullptr) << name;
    }
    EXPECT_EQ(arena.runtime().find("TotalPoint_Text")->getComponent<Label>()->text, "Points : 0");
    EXPECT_EQ(arena.runtime().find("GameOverCanvas"), nullptr) << "results hidden during the run";
    EXPECT_EQ(arena.runtime().find("PauseCanvas"), nullptr);
    EXPECT_NE(arena.runtime().find("DriftHud/VDXCanvas/Controls/Throttle"), nullptr);
    EXPECT_EQ(arena.runtime().find("DriftHud/VDXCanvas/Controls/Gear"), nullptr)
        << "no lever in the arenas";

    arena.runtime().input().press(Key::Escape);
    // The release is left pending, so the next step still sees the key go down and the key does
    // not stay held afterwards.
    arena.runtime().input().setPendingRelease(Key::Escape);
    arena.runtime().step(1.0f / 30);
    EXPECT_NE(arena.runtime().find("PauseCanvas"), nullptr);
    EXPECT_EQ(arena.runtime().timeScale(), 0);
  }
}

TEST(Arenas, SteeringControlsFollowTheSteeringMode) {
  // Which controls each stored mode shows. Tilt shows neither the wheel nor the buttons, while the
  // throttle is expected in all three modes.
  struct Case {
    const char* controlType;
    bool wheel, buttons;
  } cases[] = {{"Steering Wheel", true, false}, {"Buttons", false, true}, {"Tilt", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlType);
    Arena arena("DriftArena", [&](Store& s) { s.setString("ControlType", c.controlType); });
    Runtime& runtime = arena.runtime();
    runtime.step(1.0f / 30);
    const std::string controls = "DriftHud/VDXCanvas/Controls/";
    // Comparing presence with the flag also proves absence: with "Buttons" the wheel must be
    // missing, not merely unused.
    EXPECT_EQ(runtime.find(controls + "SteeringWheel") != nullptr, c.wheel);
    EXPECT_EQ(runtime.find(controls + "Left") != nullptr, c.buttons);
    EXPECT_EQ(runtime.find(controls + "Right") != nullptr, c.buttons);
    EXPECT_NE(runtime.find(controls + "Throttle"), nullptr);
  }
}

TEST(Arenas, SpeedometerShowsSpeedInTheStoredUnitAndTheGear) {
  for (const char* units : {"KMH", "MPH"}) {
    SCOPED_TRACE(units);
    Arena arena("DriftArena1", [&](Store& s) { s.setString("Units", units); });
    Runtime& runtime = arena.runtime();
    runtime.input().press(Key::Up);
    for (int i = 0; i < 60; ++i) runtime.step(1.0f / 30);
    GameObject* speed = runtime.find("Speed_Text");
    ASSERT_NE(speed, nullptr);
    const std::string text = speed->getComponent<Label>()->text;
    const float kmh = arena.player()->getComponent<CarController>()->speedKmh();
    const bool mph = std::string(units) == "MPH";
    // stof reads the leading number and stops at the unit. At 100 km/h the mph label should read
    // about 62.1; the tolerance of 1 covers rounding in the label.
    EXPECT_NEAR(std::stof(text), mph ? kmh * 0.621371f : kmh, 1.0f) << text;
    EXPECT_NE(text.find(mph ? " mph  " : " km/h  "), std::string::npos) << text;
    EXPECT_GE(text.back(), '1') << "a forward gear";
  }
}

TEST(Arenas, ACarThatDrivesOffTheEdgeIsBroughtBack) {
  // Heading 0 points along +z, 90 along +x and 180 along -z, so each car starts facing the edge it
  // stands near.
  struct Case {
    const char* scene;
    Vec3 edge;      // a point on the floor near an open edge
    float heading;  // degrees about the vertical axis, towards the edge
  } cases[] = {
      {"DriftArena", {0, 0.1f, 50}, 0},
      {"DriftArena1", {40, 0.1f, 0}, 90},
      {"DriftArena2", {-38, 0.1f, -45}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Arena arena(c.scene);
    GameObject* car = arena.player();
    ASSERT_NE(car, nullptr);
    arena.runtime().step(1.0f / 30);
    car->setPosition(c.edge);
    car->setRotation(Quat::fromEulerDegrees({0, c.heading, 0}));
    auto* controller = car->getComponent<CarController>();
    // The object and its physics body are given the same pose; moving just one would leave the two
    // in disagreement.
    controller->physics()->teleport(c.edge, Quat::fromEulerDegrees({0, c.heading, 0}));
    arena.runtime().input().press(Key::Up);
    bool fell = false, back = false;
    // Gives up after 12 s, that is 360 frames, if the car has not come back.
    for (int i = 0; i < 30 * 12 && !back; ++i) {
      arena.runtime().step(1.0f / 30);
      const Vec3 p = car->position();
      if (p.y < -5) fell = true;
      // The return point is x -33, z -47. DriftArena2 starts only 5.4 units from it, so a fall
      // must come first, and the height test rules out a car still below the floor.
      if (fell && std::hypot(p.x + 33, p.z + 47) < 3 && p.y > -1) back = true;
    }
    EXPECT_TRUE(fell) << "the edge is open";
    EXPECT_TRUE(back) << "put back at the return point";
  }
}

// What a drift run with the autopilot leaves behind: every scoring line of the log and the money
// and high score stored.
struct DriftOutcome {
  std::vector<std::string> scoring;
  int money = 0, highScore = 0;
  // Steps of 1/30 s the runner's clock has made, whatever the length of the drawn frames.
  long long logicSteps = 0;
  // Seconds the clock gave up instead of catching up; above zero, the run has missed game time.
  double dropped = 0;
};

DriftOutcome driftRun(std::function<double(long)> frameSeconds) {
  // The display and the log are declared before the session, which uses both through references,
  // so they outlive it.
  RecordingDisplay display;
  std::vector<std::string> log;
  SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = "DriftArena";
  config.driftAutopilot = true;
  config.logSink = [&log](std::string_view line) { log.emplace_back(line); };
  GameSession session(config, display);
  session.store().setInt("Money", 1000);
  EXPECT_FALSE(session.start());
  HeadlessRunner runner(session.runtime(), 30);
  runner.setFrameTimes(std::move(frameSeconds));
  const ScriptVerbs noVerbs;
  // Nothing scripts the run: there is no script and no verbs, and the autopilot drives.
  EXPECT_FALSE(runner.run(nullptr, 104.0, noVerbs));  // the 100 s countdown and the results
  DriftOutcome out;
  for (const std::string& line : log)
    if (line.find("drift +") != std::string::npos || line.find("time up") != std::string::npos)
      out.scoring.push_back(line);
  out.money = session.store().getInt("Money");
  out.highScore = session.store().getInt("HighScore");
  out.logicSteps = runner.clock().steps();
  out.dropped = runner.clock().droppedSeconds();
  return out;
}

TEST(Arenas, ADriftRunScoresTheSameHoweverLongTheDrawnFramesTake) {
  const DriftOutcome steady = driftRun([](long) { return 1.0 / 30; });
  ASSERT_TRUE(std::any_of(steady.scoring.begin(), steady.scoring.end(), [](const std::string& l) {
    return l.find("time up") != std::string::npos;
  })) << "the countdown ran out";
  EXPECT_GT(steady.money, 1000) << "the run earned money";
  // One drawn frame holds exactly one logic step here, giving 3120 steps.
  EXPECT_EQ(steady.logicSteps, 104 * 30);

  // A frame of 1/20 s holds one and a half logic steps, one of 1/60 s half a step and one of 1/10
  // s three, so steps and frames fall out of line.
  struct Case {
    const char* name;
    std::function<double(long)> frame;
  } cases[] = {
      {"20 frames a second", [](long) { return 1.0 / 20; }},
      {"frames from 1/60 to 1/10 s",
       [random = std::mt19937(2024),
        spread = std::uniform_real_distribution<double>(1.0 / 60, 1.0 / 10)](long) mutable {
         // The lambda owns its generator and advances it on each call, hence `mutable`. The fixed
         // seed repeats the same frame lengths in each test run.
         return spread(random);
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame function is moved out of the case, so a case can be run once.
    const DriftOutcome run = driftRun(std::move(c.frame));
    EXPECT_EQ(run.scoring, steady.scoring);
    EXPECT_EQ(run.money, steady.money);
    EXPECT_EQ(run.highScore, steady.highScore);
    // The last drawn frame may reach past 104 s and add a few steps. The countdown has ended by
    // then, so the scoring stays equal.
    EXPECT_GE(run.logicSteps, steady.logicSteps);
    EXPECT_EQ(run.dropped, 0) << "no frame was beyond catching up";
  }
}

}  // namespace
}  // namespace qb
