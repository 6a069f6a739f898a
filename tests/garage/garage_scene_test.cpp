// The real garage scene played as a person plays it, through scripted clicks: a fresh profile,
// a car too dear at first, a drift run for the money, the purchase, paint, spoiler and wheel
// smoke, and the drive in that car; and the mode and map panels' steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "garage/build_car_system.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/script/picker_verbs.hpp"
#include "platform/script/script.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/driving_verbs.hpp"
#include "state/catalogue.hpp"

namespace qb {
namespace {

// Sable: car 2, a money car (3500 and 25 km) with spoiler variants.
constexpr int kSable = 2;

struct PlayedGarage {
  RecordingDisplay display;
  std::vector<std::string> log;
  GameSession session;
  ScriptVerbs verbs;

  PlayedGarage() : session(config(log), display) {
    addBasicVerbs(verbs);
    addDrivingVerbs(verbs);
    addPickerVerbs(verbs);
    EXPECT_FALSE(session.start());
  }
  static SessionConfig config(std::vector<std::string>& log) {
    SessionConfig c;
    c.scenesDir = QB_SOURCE_SCENES_DIR;  // from the loading scene, as the game starts
    c.logSink = [&log](std::string_view line) { log.emplace_back(line); };
    return c;
  }

  // Plays script lines; a failing line fails the test.
  void play(const std::string& lines) {
    std::string error;
    const auto script = parseScript(lines, verbs, error);
    ASSERT_TRUE(script) << error;
    const auto failed = HeadlessRunner(session.runtime(), 30).run(&*script, std::nullopt, verbs);
    ASSERT_FALSE(failed) << *failed;
  }
  Store& store() { return session.store(); }
  Runtime& runtime() { return session.runtime(); }
  bool shown(const char* path) { return runtime().find(path) != nullptr; }
  std::string text(const char* path) {
    GameObject* o = runtime().find(path);
    return o && o->getComponent<Label>() ? o->getComponent<Label>()->text : "<none>";
  }
  bool logged(const std::string& part) {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

Color colourOf(GameObject* o) {
  const MeshRenderer* m = o ? o->getComponent<MeshRenderer>() : nullptr;
  return m ? m->color : Color{-1, -1, -1, -1};
}

// The spoiler variants shown on `car` ("S0".."S2", comma separated), or "none" without a
// "Spoilers" group.
std::string shownSpoiler(GameObject* car) {
  GameObject* group = car ? car->findDescendant("Spoilers") : nullptr;
  if (!group) return "none";
  std::string shown;
  for (const char* name : {"S0", "S1", "S2"})
    if (GameObject* v = group->findChild(name); v && v->activeSelf())
      shown += (shown.empty() ? "" : ",") + std::string(name);
  return shown;
}

TEST(GarageScene, AFreshPlayerEarnsBuysPaintsAndDrivesACar) {
  PlayedGarage g;
  const Catalogue& cat = catalogue(g.runtime());
  ASSERT_EQ(cat.cars[kSable].name, "Sable");
  const int price = cat.cars[kSable].price;

  // Take the first day's reward, close the panel, browse to the Sable and try to buy it with
  // the first-run money and that reward.
  g.play(R"(
    wait 1
    click Canvas/DailyReward/DailyRewardPanel/Day1
    click Canvas/DailyReward/DailyRewardPanel/Close
    wait 0.2
    click Canvas/Buttons/Garage_Button
    wait 0.5
    click Canvas/GarageMenu/Arrows/Right
    wait 0.2
    click Canvas/GarageMenu/Arrows/Right
    wait 0.2
    click Canvas/GarageMenu/Buy
    wait 0.2
  )");
  ASSERT_EQ(g.runtime().sceneName(), "Garage");
  EXPECT_EQ(g.text("Canvas/GarageMenu/Nameplate/Name"), "Sable");
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Insufficient"));
  EXPECT_TRUE(g.shown("Canvas/GarageMenu/Lock"));
  EXPECT_EQ(g.text("Canvas/GarageMenu/Requirements/NeededMoney"), std::to_string(price));
  EXPECT_EQ(g.store().getInt("Money"), 1000 + 500);
  EXPECT_NE(g.store().getInt("Car2"), 1);

  // A drift run in the first arena, to its results, and back to the garage.
  g.play(R"(
    click Canvas/BackButton
    wait 0.2
    click Canvas/Buttons/Drive_Button
    wait 0.2
    click Canvas/ModeMenu/DriftArena_Button
    wait 0.5
    autopilot drift
    wait 106
    click DriftHud/GameOverCanvas/ReturnMenu
    wait 1
  )");
  ASSERT_EQ(g.runtime().sceneName(), "Garage");
  const int earned = g.store().getInt("Money");
  ASSERT_GE(earned, price) << "the run paid for the car";
  // The arenas keep no odometer: the kilometres a city drive would add are given here.
  g.store().setInt("KM", cat.cars[kSable].km);

  // Buy and select it, paint it red, then customise: spoiler variant 2 in blue, smoke from
  // the palette, saved.
  g.play(R"(
    click Canvas/Buttons/Garage_Button
    wait 0.3
    click Canvas/GarageMenu/Arrows/Right
    click Canvas/GarageMenu/Arrows/Right
    wait 0.2
    click Canvas/GarageMenu/Buy
    wait 0.2
    click Canvas/GarageMenu/Select
    wait 0.2
    click Canvas/GarageMenu/Colors/Red
    wait 0.2
    click Canvas/GarageMenu/Customize
    wait 0.5
    click Canvas/GarageMenu/Arrows/Right
    wait 0.1
    click Canvas/GarageMenu/Arrows/Right
    wait 0.1
    click Canvas/CustomizeMenu/SelectSpoiler
    click Canvas/GarageMenu/Colors/Blue
    wait 0.2
    click Canvas/CustomizeMenu/Smoke
    wait 0.5
    click Canvas/GarageMenu/Colors/Palette_Button
    wait 0.1
    pick Canvas/Palette/Picker 00ffcc
    click Canvas/CustomizeMenu/Save
    wait 3.5
  )");
  EXPECT_EQ(g.store().getInt("Money"), earned - price);
  EXPECT_EQ(g.store().getInt("Car2"), 1);
  EXPECT_EQ(g.store().getInt("SelectedCar"), kSable);
  EXPECT_EQ(g.store().getInt("idSpoiler"), 2);
  EXPECT_EQ(g.text("Canvas/CustomizeMenu/SelectSpoiler/Text"), "Selected");
  GameObject* twin = g.runtime().find("Cars/Sable");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(colourOf(twin->findDescendant("Body")), cat.paints[2]);
  // The body is one mesh, bonnet and roof included; the glass keeps its tint.
  EXPECT_NE(colourOf(twin->findDescendant("Glass")), cat.paints[2]) << "the glass is not painted";
  EXPECT_TRUE(twin->findDescendant("Spoilers/S2")->activeSelf());
  EXPECT_EQ(colourOf(twin->findDescendant("Spoilers/S2/Wing")), cat.paints[3]);
  const Color smoke{0, 1, 0.8f, 1};

  // Drive it: the second arena, then the first again after a trip back to the garage.
  g.play(R"(
    click Canvas/BackButton
    wait 0.2
    click Canvas/BackButton
    wait 0.2
    click Canvas/Buttons/Drive_Button
    wait 0.2
    click Canvas/ModeMenu/DriftArena1_Button
    wait 0.5
  )");
  // The spawned car is the one bought, in its paint, smoke and spoiler, wherever it drives.
  auto expectTheBoughtCar = [&](const char* scene) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(g.runtime().sceneName(), scene);
    GameObject* car = g.runtime().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Sable");
    EXPECT_EQ(colourOf(car->findDescendant("Body")), cat.paints[2]);
    EXPECT_NE(colourOf(car->findDescendant("Glass")), cat.paints[2]);
    const Color got = car->getComponent<CarController>()->wheelSmokeColor;
    EXPECT_NEAR(got.r, smoke.r, 0.01f);
    EXPECT_NEAR(got.g, smoke.g, 0.01f);
    EXPECT_NEAR(got.b, smoke.b, 0.01f);
    EXPECT_EQ(g.store().getInt("idSpoiler"), 2);
    // The stored spoiler stands in place of the body's fixed one.
    EXPECT_EQ(shownSpoiler(car), "S2");
    EXPECT_EQ(car->findDescendant("Spoiler"), nullptr) << "the fixed spoiler is left out";
    EXPECT_EQ(colourOf(car->findDescendant("Spoilers/S2/Wing")), cat.paints[3]);
  };
  expectTheBoughtCar("DriftArena1");

  // Back in the garage the twin keeps its paint, as a painted material would.
  g.play(R"(
    press Escape
    wait 0.3
    click DriftHud/PauseCanvas/ReturnMenu
    wait 1
  )");
  ASSERT_EQ(g.runtime().sceneName(), "Garage");
  EXPECT_EQ(colourOf(g.runtime().find("Cars/Sable/Body")), cat.paints[2]);
  EXPECT_EQ(colourOf(g.runtime().find("Cars/Sable/Spoilers/S2/Wing")), cat.paints[3]);

  // And in a city.
  g.play(R"(
    click Canvas/Buttons/Drive_Button
    wait 0.2
    click Canvas/ModeMenu/Free_Button
    wait 0.2
    click Canvas/MapMenu/City1_Button
    wait 0.5
  )");
  expectTheBoughtCar("City");
}

// A spawned car shows the stored spoiler on spoiler cars only; a stored index outside the
// car's list shows variant 0 (no spoiler).
TEST(GarageScene, TheSpawnedCarShowsTheStoredSpoiler) {
  struct Case {
    int car;
    int idSpoiler;
    const char* shown;  // the variants shown
    bool fixedSpoiler;  // the body's fixed spoiler is kept
  };
  const Case cases[] = {
      {kSable, 1, "S1", false},
      {kSable, 3, "S0", false},
      {kSable, -1, "S0", false},
      {1, 2, "none", true},  // Marten: no spoilers offered, spawned as its prefab is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car) + ", idSpoiler " + std::to_string(c.idSpoiler));
    PlayedGarage g;
    g.play("wait 1");
    ASSERT_EQ(catalogue(g.runtime()).cars[c.car].spoilers > 0, !c.fixedSpoiler);
    g.store().setInt("SelectedCar", c.car);
    g.store().setInt("idSpoiler", c.idSpoiler);
    ASSERT_FALSE(g.runtime().loadSceneNow("DriftArena1"));
    g.play("wait 0.2");
    GameObject* car = g.runtime().findWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), catalogue(g.runtime()).cars[c.car].name);
    EXPECT_EQ(shownSpoiler(car), c.shown);
    EXPECT_EQ(car->findDescendant("Spoiler") != nullptr, c.fixedSpoiler);
    EXPECT_EQ(car->getComponent<BuildCarSystem>() == nullptr, c.fixedSpoiler);
  }
}

TEST(GarageScene, ModeAndMapPanelsRecordTheModeAndStepBack) {
  PlayedGarage g;
  g.play(R"(
    wait 1
    click Canvas/DailyReward/DailyRewardPanel/Close
    wait 0.1
    click Canvas/Buttons/Drive_Button
    wait 0.1
    click Canvas/ModeMenu/Checkpoint_Button
    wait 0.1
  )");
  EXPECT_TRUE(g.shown("Canvas/MapMenu"));
  EXPECT_FALSE(g.shown("Canvas/ModeMenu"));
  EXPECT_EQ(g.store().getInt("CheckPointMode"), 1);

  g.play("click Canvas/MapMenu/Back_Button\nwait 0.1");
  EXPECT_TRUE(g.shown("Canvas/ModeMenu"));
  EXPECT_FALSE(g.shown("Canvas/MapMenu"));
  EXPECT_EQ(g.store().getInt("CheckPointMode"), 0) << "the checkpoint choice is cleared";

  // Traffic mode asks for the traffic variant of the city.
  g.play(R"(
    click Canvas/ModeMenu/Traffic_Button
    wait 0.1
    click Canvas/MapMenu/City2_Button
    wait 0.2
  )");
  ASSERT_EQ(g.runtime().sceneName(), "City2 With Traffic") << "the traffic variant";
  g.play("wait 3");
  EXPECT_FALSE(g.runtime().findAllWithTag("Traffic").empty()) << "with traffic on its streets";
}

TEST(GarageScene, CheckpointModeStartsACheckpointRun) {
  PlayedGarage g;
  g.play(R"(
    wait 1
    click Canvas/DailyReward/DailyRewardPanel/Close
    wait 0.1
    click Canvas/Buttons/Drive_Button
    wait 0.1
    click Canvas/ModeMenu/Checkpoint_Button
    wait 0.1
    click Canvas/MapMenu/City1_Button
    wait 0.5
  )");
  ASSERT_EQ(g.runtime().sceneName(), "City");
  GameObject* course = g.runtime().find("CheckPoints");
  ASSERT_NE(course, nullptr) << "the checkpoint course is shown";
  int shown = 0;
  for (GameObject* c : course->children()) shown += c->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "one checkpoint at a time";
  EXPECT_TRUE(course->children().front()->activeSelf()) << "the first one first";
}

}  // namespace
}  // namespace qb
