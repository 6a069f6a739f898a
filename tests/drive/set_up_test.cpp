// Setting up a driving scene: the spawned car, the mode objects and the driving settings handed to
// the vehicle layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "drive/car_spawner.hpp"
#include "tests/drive/drive_host.hpp"

namespace qb::test {
namespace {

// Loads scenes with prepared store values and checks what the set-up made of them: which car was
// spawned, which mode objects are on and which settings the vehicle layer received. The tests
// write the store first, because the car is spawned and the settings are applied during the load,
// while the traffic spawner is decided in the first frame after it. This helper counts the log
// lines that contain a text, which lets the spawner test tell a silent default from a reported
// one.
int linesMentioning(const Log& log, const std::string& what) {
  const auto& lines = log.lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(what) != std::string::npos;
  }));
}

// Only cars 0 and 1 are accepted here. A missing choice gives Car0 without a word, while 2 and -1
// also give Car0 but leave one log line naming the key.
TEST(CarSpawner, SpawnsTheSelectedCarAtTheSpawnPointUnderItsOwnName) {
  struct Case {
    std::optional<int> selected;
    const char* name;
    int logLines;
  } cases[] = {
      {std::nullopt, "Car0", 0}, {0, "Car0", 0}, {1, "Car1", 0}, {2, "Car0", 1}, {-1, "Car0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected ? std::to_string(*c.selected) : "missing");
    DriveHost d;
    if (c.selected) d.store().setInt("SelectedCar", *c.selected);
    d.load("City");
    ASSERT_EQ(d.runtime().findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(d.car().name(), c.name);
    // The spawner's own handle must refer to the tagged car in the scene, not to a second copy or
    // to the template.
    EXPECT_EQ(d.at<CarSpawner>("Scripts").car.get(), &d.car());
    EXPECT_FLOAT_EQ(d.car().position().x, 5);
    EXPECT_FLOAT_EQ(d.car().position().z, 7);
    EXPECT_EQ(linesMentioning(d.runtime().log(), "SelectedCar"), c.logLines);
  }
}

// The aids are stored with the opposite of the values expected below, so the result shows that the
// spawner's settings come after the stored tuning and win over it. The smoke colour, which they
// leave alone, proves that the tuning was loaded at all.
TEST(CarSpawner, LoadsTheStoredTuningAndThenSetsTheDrivingAids) {
  DriveHost d;
  d.store().setInt("SelectedCar", 1);
  d.store().setString("Car1_WheelsSmokeColor", "0,0.5,1,1");
  for (const char* aid : {"_ABS", "_TCS", "_ESP", "_SteeringHelper"})
    d.store().setInt(std::string("Car1") + aid, 1);
  d.store().setInt("Car1_TractionHelper", 0);
  d.load("DriftArena");
  const CarController& car = d.controller();
  EXPECT_EQ(car.wheelSmokeColor, (Color{0, 0.5f, 1, 1})) << "tuning stored under the car's name";
  EXPECT_FALSE(car.abs);
  EXPECT_FALSE(car.tractionControl);
  EXPECT_FALSE(car.stabilityControl);
  EXPECT_FALSE(car.steeringAssist);
  EXPECT_TRUE(car.tractionAssist);
}

TEST(GameModeController, CheckpointCourseOnlyInCheckpointMode) {
  for (std::optional<int> mode : {std::optional<int>{}, std::optional<int>{0},
                                  std::optional<int>{1}, std::optional<int>{2}}) {
    SCOPED_TRACE(mode ? std::to_string(*mode) : "missing");
    DriveHost d;
    if (mode) d.store().setInt("CheckPointMode", *mode);
    d.load("City");
    // An empty optional compares unequal to 1, so a missing key expects the course to be hidden,
    // just as 0 and 2 do.
    EXPECT_EQ(d.shown("CheckPoints"), mode == 1);
  }
}

// City With Traffic turns the spawner on and City turns it off, each against the template's state;
// the two City2 scenes leave it as the template had it.
TEST(GameModeController, TrafficSpawnerFollowsTheScene) {
  struct Case {
    const char* scene;
    bool templateOn;
    bool on;
  } cases[] = {
      {"City With Traffic", false, true},
      {"City", true, false},
      {"City2 With Traffic", false, false},
      {"City2 With Traffic", true, true},
      {"City2", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.templateOn ? ", template on" : ", template off"));
    DriveHost d;
    d.load(c.scene);
    GameObject* spawner = d.car().findChild("TrafficSpawner");
    ASSERT_NE(spawner, nullptr);
    // This has to come between the load and the first frame, whose start step makes the decision;
    // set any later, it would overwrite the result.
    spawner->setActive(c.templateOn);  // as the car template would have it
    d.frames(1, 0);
    EXPECT_EQ(spawner->activeSelf(), c.on);
  }
}

TEST(CheckSettings, DrivingSettingsByScene) {
  struct Case {
    const char* scene;
    std::optional<int> gear;
    const char* units;
    const char* controlType;
    InputSource input;
    bool leverShown;  // the garage's lever starts hidden and is left alone
    bool semiAutomatic;
    bool automaticGearbox;  // false before the load
    SpeedUnit unit;         // kilometres per hour before the load
    bool tilt, wheel;       // both on before the load
  } cases[] = {
      {"Garage", 1, "MPH", "Tilt", InputSource::Keyboard, false, false, false, SpeedUnit::Kmh, true,
       false},
      {"City", 1, "MPH", "Buttons", InputSource::Mobile, true, true, false, SpeedUnit::Kmh, false,
       false},
      {"City", std::nullopt, "", "Steering Wheel", InputSource::Mobile, false, false, false,
       SpeedUnit::Kmh, false, true},
      {"DriftArena1", 0, "MPH", "", InputSource::Mobile, false, false, true, SpeedUnit::Mph, true,
       true},
      {"DriftArena2", 1, "KMH", "Sideways", InputSource::Mobile, true, true, true, SpeedUnit::Kmh,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " Gear " + (c.gear ? std::to_string(*c.gear) : "missing") +
                 " \"" + c.controlType + "\"");
    DriveHost d;
    if (c.gear) d.store().setInt("Gear", *c.gear);
    d.store().setString("Units", c.units);
    d.store().setString("ControlType", c.controlType);
    // The source starts as the one not expected, so a load that left it alone would fail the
    // check.
    d.settings().inputSource =
        c.input == InputSource::Mobile ? InputSource::Keyboard : InputSource::Mobile;
    d.settings().automaticGearbox = false;
    d.settings().speedUnit = SpeedUnit::Kmh;
    d.settings().steerByTilt = true;
    d.settings().steeringWheel = true;
    // Taken after the test's own writes and before the load, so a difference later on comes from
    // the scene.
    const auto before = d.store().snapshot();

    d.load(c.scene);
    EXPECT_EQ(d.settings().inputSource, c.input);
    EXPECT_EQ(d.settings().automaticGearbox, c.automaticGearbox);
    EXPECT_EQ(d.settings().speedUnit, c.unit);
    EXPECT_EQ(d.settings().steerByTilt, c.tilt);
    EXPECT_EQ(d.settings().steeringWheel, c.wheel);
    // The garage has its lever at another path than the driving scenes.
    const char* lever = std::string(c.scene) == "Garage" ? "Gear" : "VDX/GearLever";
    EXPECT_EQ(d.shown(lever), c.leverShown);

    // A scene without a player car skips the gearbox checks.
    if (GameObject* car = d.runtime().findWithTag("Player")) {
      CarController& controller = *car->getComponent<CarController>();
      controller.direction = -1;
      // The semi-automatic mode is applied with a delay of 0.1 s. One frame reaches 0.05 s and the
      // next two reach 0.15 s, so no check depends on a sum that lands exactly on the boundary.
      d.frames(1, 0.05f);
      EXPECT_FALSE(controller.semiAutomatic) << "not before 0.1 s";
      d.frames(2, 0.05f);
      EXPECT_EQ(controller.semiAutomatic, c.semiAutomatic);
      // Reverse is set beforehand: switching to semi-automatic must put the direction back to 1,
      // and a car that does not switch must keep -1.
      EXPECT_EQ(controller.direction, c.semiAutomatic ? 1 : -1);
    }
    auto after = d.store().snapshot();
    // The display set-up of the start step records the screen size.
    after.erase("ScreenWidth");
    after.erase("ScreenHeight");
    EXPECT_EQ(after, before) << "the applier writes no key";
  }
}

}  // namespace
}  // namespace qb::test
