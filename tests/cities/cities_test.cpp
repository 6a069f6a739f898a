// The four city scenes as shipped: the car starts on the road, every object the city components
// look up is there, a checkpoint run with the waypoint autopilot pays for each gate, pickups pay
// once, and the fall place drops a car out of the city and the odometer's lift brings it back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "city/bonus_earner.hpp"
#include "city/car_jumper.hpp"
#include "city/checkpoint_system.hpp"
#include "city/distance_calculator.hpp"
#include "city/look_at_target.hpp"
#include "city/package_type.hpp"
#include "drive/car_spawner.hpp"
#include "drive/check_settings.hpp"
#include "drive/game_mode_controller.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/scene_desc.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/driving_controls.hpp"
#include "platform/vehicle/physics/car_physics.hpp"
#include "state/game_keys.hpp"
#include "tests/support/scene_session.hpp"

namespace qb {
namespace {

// Runs the shipped city scenes in 1/30 s frames and reads the outcome from the scene's objects and
// from the store. City wraps a scene session with helpers to step frames, walk the object tree and
// set the car down at a chosen spot. Short tests place the car right on what they check, while the
// long ones let the waypoint autopilot drive for minutes. trafficCars and checkpointRun gather the
// numbers for those, and the store carries money, counts and collected marks across a reload.
constexpr const char* kCities[] = {"City", "City With Traffic", "City2", "City2 With Traffic"};
constexpr float kFrame = 1.0f / 30;  // s

// A city as shipped; `prepare`, when given, fills the store before the scene loads.
struct City : test::SceneSession {
  explicit City(const std::string& scene, const std::function<void(Store&)>& prepare = {})
      : SceneSession(QB_SOURCE_SCENES_DIR, scene, prepare) {}
  // Needs a spawned car that has a CarController; neither lookup is checked here.
  CarController& controller() { return *player()->getComponent<CarController>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime().step(kFrame);
  }
  // Every object of the scene, shown or not, depth first.
  void each(const std::function<void(GameObject&)>& visit) {
    // A std::function, because the lambda has to call itself by name. A parent is visited before
    // its children.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      visit(o);
      for (GameObject* c : o.children()) walk(*c);
    };
    for (GameObject* root : runtime().roots()) walk(*root);
  }
  // Searches the top level only and gives the first match, or null when there is none.
  GameObject* root(std::string_view name) {
    for (GameObject* r : runtime().roots())
      if (r->name() == name) return r;
    return nullptr;
  }
  // Sets the object and the physics body to the same pose so that they agree from the next frame
  // on. The car stands level, turned by the heading alone.
  void place(Vec3 at, float headingDegrees) {
    const Quat q = Quat::fromEulerDegrees({0, headingDegrees, 0});
    player()->setPosition(at);
    player()->setRotation(q);
    controller().physics()->teleport(at, q);
  }
};

TEST(Cities, TheCarStartsOnTheRoadAtTheSpawnPoint) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    // Two seconds let the car settle on its wheels before its height and speed are read.
    city.frames(60);
    GameObject* car = city.player();
    ASSERT_NE(car, nullptr);
    GameObject* spawn = city.root("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    const Vec3 p = car->position(), s = spawn->position();
    // Distance over the ground only; the height is checked on its own in the next line.
    EXPECT_LT(std::hypot(p.x - s.x, p.z - s.z), 1.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.6f) << "resting on the road";
    EXPECT_LT(city.controller().speedKmh(), 2.0f) << "standing";
  }
}

TEST(Cities, EachCityListsTheArenaCarsInTheirOrder) {
  // The helper loads any scene by name, so it also serves for the arena. It stays alive for the
  // whole test because `reference` points into it.
  City arena("DriftArena");
  const auto* reference = arena.runtime().findComponent<CarSpawner>();
  ASSERT_NE(reference, nullptr);
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    const auto* spawner = city.runtime().findComponent<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    // Stops on a different count, since the loop below indexes both lists with the same `i`.
    ASSERT_EQ(spawner->cars.size(), reference->cars.size());
    for (std::size_t i = 0; i < spawner->cars.size(); ++i)
      EXPECT_EQ(spawner->cars[i].desc->root->name, reference->cars[i].desc->root->name) << i;
  }
}

TEST(Cities, EveryCatalogueCarSpawnsWithTheCityComponents) {
  for (const char* scene : {"City", "City2 With Traffic"}) {
    SCOPED_TRACE(scene);
    City first(scene);
    const auto* spawner = first.runtime().findComponent<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    for (std::size_t i = 0; i < spawner->cars.size(); ++i) {
      SCOPED_TRACE(i);
      // The selection is stored before the scene loads, so each car needs a session of its own.
      City city(scene, [&](Store& s) { s.setInt("SelectedCar", static_cast<int>(i)); });
      GameObject* car = city.player();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->name(), spawner->cars[i].desc->root->name);
      EXPECT_NE(car->getComponent<BonusEarner>(), nullptr);
      EXPECT_NE(car->getComponent<checkpointSystem>(), nullptr);
      EXPECT_NE(car->getComponent<DistanceCalculator>(), nullptr);
      EXPECT_NE(car->getComponent<CarJumper>(), nullptr);
    }
  }
}

// What the city components look up by name and tag, in every city.
TEST(Cities, TheObjectsTheCityComponentsLookUpAreThere) {
  // Kept across all the cities because collecting stores a mark under the object's own name. Two
  // objects of one name in different cities would share that mark.
  std::map<std::string, std::string> pickupScene;  // pickup or package name -> its scene
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene, [](Store& s) { s.setInt("CheckPointMode", 1); });
    city.frames(1);
    GameObject* course = city.runtime().find("CheckPoints");
    ASSERT_NE(course, nullptr) << "shown in a checkpoint run";
    ASSERT_GE(course->children().size(), 8u);
    for (std::size_t i = 0; i < course->children().size(); ++i) {
      GameObject* gate = course->children()[i];
      EXPECT_EQ(gate->tag(), "Check Point") << gate->name();
      // children() lists hidden gates too, which is why the chain can be counted in full while a
      // single gate is active.
      EXPECT_EQ(gate->activeSelf(), i == 0) << gate->name() << ": only the first is shown";
    }
    for (const char* name : {"Bonus_Text", "PauseCanvas", "RepairButton", "ResetButton"}) {
      GameObject* o = nullptr;
      // Walks the whole tree because find does not return hidden objects, and Bonus_Text is hidden
      // at this point.
      city.each([&](GameObject& g) {
        if (g.name() == name) o = &g;
      });
      EXPECT_NE(o, nullptr) << name;
    }
    EXPECT_EQ(city.runtime().find("Bonus_Text"), nullptr) << "the label waits for a payment";
    EXPECT_NE(city.runtime().find("CityHud/VDXCanvas/Controls/Brake"), nullptr);

    GameObject* money = city.root("MoneyBonus");
    ASSERT_NE(money, nullptr);
    EXPECT_GE(money->children().size(), 8u);
    std::set<Package> colours;
    int signs = 0;
    city.each([&](GameObject& o) {
      const bool pickup = o.tag() == "MoneyBonus";
      const auto* package = o.getComponent<PackageType>();
      if (package) colours.insert(package->_packageType);
      if (pickup) {
        EXPECT_EQ(o.parent(), money) << o.name() << ": pickups share one parent";
      }
      if (pickup || package) {
        // Collecting writes 1 under the object's name, so a pickup named like a game key would
        // overwrite that key's value.
        EXPECT_FALSE(isGameKey(o.name())) << o.name() << " is a key of the game";
        // emplace leaves an existing entry alone and returns `fresh` as false, so `it->second`
        // names the scene that used the name first.
        const auto [it, fresh] = pickupScene.emplace(o.name(), scene);
        EXPECT_TRUE(fresh) << o.name() << " is also in " << it->second;
      }
      if (o.getComponent<LookAtTarget>()) ++signs;
    });
    EXPECT_EQ(colours.size(), 3u) << "packages of every colour";
    EXPECT_GE(signs, 4);
  }
}

TEST(Cities, TheBackKeyPausesTheDriveAndTheSettingsApplierIsThere) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    city.frames(1);
    EXPECT_NE(city.runtime().findComponent<CheckSettings>(), nullptr);
    EXPECT_EQ(city.runtime().find("PauseCanvas"), nullptr);
    city.runtime().input().press(Key::Escape);
    city.runtime().input().setPendingRelease(Key::Escape);
    city.frames(1);
    EXPECT_NE(city.runtime().find("PauseCanvas"), nullptr);
    EXPECT_EQ(city.runtime().timeScale(), 0);
  }
}

TEST(Cities, TheTrafficSpawnerIsShownOnlyInTheTrafficVariants) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    city.frames(1);
    // The spawner hangs below the player's car and is found even when inactive, so the plain
    // variants have one too, switched off.
    GameObject* spawner = city.player()->findDescendant("TrafficSpawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->activeSelf(), std::string(scene).find("Traffic") != std::string::npos);
  }
}

int trafficCars(City& city) {
  int n = 0;
  city.each([&](GameObject& o) {
    // A car marked as destroyed can still be in the tree, so it is left out of the count.
    if (o.tag() == "Traffic" && !o.destroyed()) ++n;
  });
  return n;
}

TEST(Cities, TrafficDrivesInTheTrafficVariantsOnlyAndGoesWithItsSpawner) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    const bool traffic = std::string(scene).find("Traffic") != std::string::npos;
    City city(scene);
    city.frames(1);
    engageAutopilot(city.controller(), AutopilotMode::Waypoints);
    // 100 s of driving give the spawner time to fill the roads, and in the plain variants time for
    // a stray traffic car to appear.
    city.frames(30 * 100);
    const int cars = trafficCars(city);
    if (!traffic) {
      EXPECT_EQ(cars, 0);
      continue;
    }
    EXPECT_GE(cars, 10);
    auto* spawner = city.player()->findDescendant("TrafficSpawner")->getComponent<TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->trafficContacts(), 0) << "no traffic car drove into another";
    // Switching the spawner off must also remove the cars it made; two frames are allowed for
    // that.
    city.player()->findDescendant("TrafficSpawner")->setActive(false);
    city.frames(2);
    EXPECT_EQ(trafficCars(city), 0);
  }
}

TEST(Cities, TheTailLightsTurnRedWithTheBrakePedal) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    city.frames(2);
    GameObject* lights = city.player()->findDescendant("Taillights");
    ASSERT_NE(lights, nullptr);
    auto* renderer = lights->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "the brake colour goes on this renderer";
    auto* pedal =
        city.runtime().find("CityHud/VDXCanvas/Controls/Brake")->getComponent<PedalControl>();
    pedal->press();
    // One frame carries the pedal's state to the renderer's colour, and the same holds for the
    // release below.
    city.frames(1);
    EXPECT_EQ(renderer->color, (Color{1, 0, 0, 1}));
    pedal->release();
    city.frames(1);
    EXPECT_NE(renderer->color, (Color{1, 0, 0, 1}));
  }
}

TEST(Cities, TheJumpKeyLiftsTheCar) {
  for (const char* scene : {"City", "City2"}) {
    SCOPED_TRACE(scene);
    City city(scene);
    // One second of rest, so that `y` is the standing height and not a point of the first drop.
    city.frames(30);
    const float y = city.player()->position().y;
    city.runtime().input().press(Key::J);
    city.runtime().input().setPendingRelease(Key::J);
    city.frames(1);
    // More than 8 units within a single frame, which driving over a bump would not give.
    EXPECT_GT(city.player()->position().y, y + 8) << "lifted by the jump";
  }
}

struct RunResult {
  // The run starts from zero, so the final balance is all that was earned.
  int money = 0;
  int gates = 0;  // times the shown checkpoint moved on
  int chain = 0;  // checkpoints in the chain
  int km = 0;     // the odometer's whole kilometres
  // The label's text at each frame in which the money changed.
  std::vector<std::string> payments;
};

// Drives `seconds` of the checkpoint route with the waypoint autopilot in a checkpoint run,
// starting with no money.
RunResult checkpointRun(const char* scene, float seconds) {
  City city(scene, [](Store& s) {
    s.setInt("CheckPointMode", 1);
    s.setInt("Money", 0);
  });
  city.frames(1);
  engageAutopilot(city.controller(), AutopilotMode::Waypoints);
  GameObject* course = city.runtime().find("CheckPoints");
  RunResult r;
  r.chain = static_cast<int>(course->children().size());
  // The first gate is the one shown at the start, so nothing is counted until the chain moves on.
  std::size_t shown = 0;
  GameObject* label = nullptr;
  // The label is hidden until the first payment, so it is looked up by walking the tree and kept
  // for later.
  city.each([&](GameObject& o) {
    if (o.name() == "Bonus_Text") label = &o;
  });
  int lastMoney = 0;
  // 300 s come to about 9000 frames.
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    city.frames(1);
    // Starts from the previous gate, so a frame in which no gate is active does not count as a
    // move.
    std::size_t now = shown;
    for (std::size_t k = 0; k < course->children().size(); ++k)
      if (course->children()[k]->activeSelf()) now = k;
    // The step from the last gate back to the first is a change of index as well, so rounds after
    // the first keep counting.
    if (now != shown) ++r.gates;
    shown = now;
    const int money = city.session.store().getInt("Money");
    if (money != lastMoney) r.payments.push_back(label->getComponent<Label>()->text);
    lastMoney = money;
  }
  r.money = city.session.store().getInt("Money");
  r.km = city.session.store().getInt("KM");
  return r;
}

TEST(Cities, ACheckpointRunPays300ForEveryGateAlongTheRoute) {
  for (const char* scene : {"City", "City2"}) {
    SCOPED_TRACE(scene);
    const RunResult run = checkpointRun(scene, 300);
    // With a chain of 8, at least 9 gates are needed: one full round and one gate more. Nine gates
    // would then have to pay 2700.
    EXPECT_GT(run.gates, run.chain) << "the chain went round past its first gate again";
    EXPECT_EQ(run.money, 300 * run.gates);
    for (const std::string& text : run.payments) EXPECT_EQ(text, "+300");
    // Some 13 m/s for 300 s, one unit counting 1.2 m.
    EXPECT_GE(run.km, 3) << "the odometer counted the drive";
  }
}

TEST(Cities, APickupPays500OnceAndCityLeavesItOutNextTime) {
  for (const char* scene : {"City", "City2"}) {
    SCOPED_TRACE(scene);
    std::string name;
    {
      City city(scene, [](Store& s) { s.setInt("Money", 0); });
      city.frames(1);
      GameObject* pickup = city.root("MoneyBonus")->children().front();
      name = pickup->name();
      // A copy of the position, because it is used again after the pickup has been collected.
      const Vec3 at = pickup->position();
      city.place({at.x, 0.1f, at.z}, 0);
      city.frames(5);
      EXPECT_EQ(city.session.store().getInt("Money"), 500);
      EXPECT_EQ(city.session.store().getInt(name), 1);
      // The car is moved 10 units away and back so that it enters the pickup's place a second
      // time. A second payment would make the balance 1000.
      city.place({at.x, 0.1f, at.z - 10}, 0);
      city.frames(5);
      city.place({at.x, 0.1f, at.z}, 0);
      city.frames(5);
      EXPECT_EQ(city.session.store().getInt("Money"), 500) << "paid once";
      // The scene is loaded again on the same store, so the collected mark is still there.
      // Pointers into the old scene are not used after this, and the pickup is looked up afresh by
      // name.
      city.runtime().loadScene(scene);
      city.frames(2);
      GameObject* again = city.root("MoneyBonus")->findDescendant(name);
      ASSERT_NE(again, nullptr);
      // A hidden pickup is still found as a descendant, so the check is on its active flag: false
      // in City, true in City2.
      EXPECT_EQ(again->activeSelf(), std::string(scene) != "City")
          << "only City leaves collected pickups out";
    }
  }
}

TEST(Cities, DrivingIntoAPackageCountsItUnderItsColour) {
  for (const char* scene : kCities) {
    SCOPED_TRACE(scene);
    City city(scene);
    city.frames(1);
    // Collected boxes are hidden and stay among the children, so the loop can go on stepping
    // frames while it walks the list.
    for (GameObject* box : city.root("Packages")->children()) {
      const auto* package = box->getComponent<PackageType>();
      ASSERT_NE(package, nullptr);
      const std::string key = std::string(packageColourName(package->_packageType)) + "Packages";
      // Read anew for each box, since several boxes may add to the count of one colour.
      const int before = city.session.store().getInt(key);
      const Vec3 at = box->position();
      city.place({at.x, 0.1f, at.z}, 0);
      city.frames(3);
      EXPECT_EQ(city.session.store().getInt(key), before + 1) << box->name();
      // A package leaves two records: one more in its colour's count, and a mark under its own
      // name.
      EXPECT_EQ(city.session.store().getInt(box->name()), 1) << box->name();
      EXPECT_FALSE(box->activeSelf()) << box->name();
    }
  }
}

TEST(Cities, TheFallPlaceDropsTheCarAndTheLiftBringsItBack) {
  struct Case {
    const char* scene;
    Vec3 from;
    float heading;
  } cases[] = {{"City", {286, 0.1f, -300}, 90}, {"City2", {40, 0.25f, -55}, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    City city(c.scene);
    city.frames(1);
    city.place(c.from, c.heading);
    // The throttle is held for the whole run, so the car drives off the spot by itself.
    city.runtime().input().setAxis(Axis::Throttle, 1);
    // The lift acts in the frame the car reaches -15, so a frame shows it 40 units higher.
    bool fell = false, lifted = false, back = false;
    float lowest = 0, y = c.from.y;
    // Gives up after 20 s, or 600 frames. The three flags must come in order: a fall, then the
    // lift, then the ground.
    for (int i = 0; i < 30 * 20 && !back; ++i) {
      city.frames(1);
      const Vec3 p = city.player()->position();
      // Kept for the failure message, to show how deep the car got.
      lowest = std::min(lowest, p.y);
      if (p.y < -10) fell = true;
      // `y` is still the height of the frame before. A lift from -15 to 25 is a jump of 40, well
      // over 30, which no ordinary movement makes in one frame.
      if (fell && p.y > y + 30) lifted = true;
      // A narrow band around road height, looked at only after the lift, so that passing it on the
      // way down does not count.
      if (lifted && p.y > -0.5f && p.y < 1.5f) back = true;
      // Updated after the lift test, which needs the previous frame's height.
      y = p.y;
    }
    EXPECT_TRUE(fell) << "lowest " << lowest;
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(back) << "on the ground again at " << city.player()->position().x << ", "
                      << city.player()->position().y << ", " << city.player()->position().z;
  }
}

}  // namespace
}  // namespace qb
