#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/traffic/town.hpp"

namespace qb::test {
namespace {

float flat(Vec3 d) { return std::hypot(d.x, d.z); }

void run(Town& town, int frames, const std::function<void()>& each) {
  for (int f = 0; f < frames; ++f) {
    town.host.frames(1);
    each();
  }
}

// 100 s of dense traffic on a town of nine blocks: no car ever drives into another, and the
// traffic flows (it is not one jam), through the junctions too.
TEST(TrafficDriving, NoCarDrivesThroughAnotherOverALongRun) {
  GridPlan grid;
  grid.nx = grid.nz = 3;
  Town town(grid);
  TrafficSpawner& s = *town.spawner;
  s.count = 48;
  s.sightDistance = 60;
  s.removeDistance = 1000;  // the same cars all the run
  town.show(true);
  town.host.frames(60);
  ASSERT_EQ(s.carCount(), 48);

  int overlaps = 0, connectorEntries = 0;
  float closest = std::numeric_limits<float>::max();
  double speeds = 0;
  int samples = 0;
  std::vector<int> lastLane, standing, longestStand;
  run(town, 30 * 100, [&] {
    const auto bodies = town.bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
      for (std::size_t j = i + 1; j < bodies.size(); ++j) {
        closest = std::min(closest, flat(bodies[i]->position() - bodies[j]->position()));
        if (overlap(*bodies[i], *bodies[j])) ++overlaps;
      }
    const auto states = town.states();
    lastLane.resize(states.size(), -1);
    standing.resize(states.size(), 0);
    longestStand.resize(states.size(), 0);
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i]->lane != lastLane[i] && town.graph().lane(states[i]->lane).junction >= 0)
        ++connectorEntries;
      lastLane[i] = states[i]->lane;
      const float v = states[i]->speed();
      speeds += v;
      ++samples;
      standing[i] = v < 0.5f ? standing[i] + 1 : 0;
      longestStand[i] = std::max(longestStand[i], standing[i]);
    }
  });
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(s.trafficContacts(), 0);
  EXPECT_GT(closest, 2.2f) << "m between two cars' centres at the closest";
  EXPECT_EQ(s.carCount(), 48);
  // Flowing: a good average speed, many junctions passed, and no car held up for long (a jam
  // that never clears, or a junction that never grants).
  EXPECT_GT(speeds / samples, 4.5) << "m/s on average";
  EXPECT_GT(connectorEntries, 48 * 4) << "junctions passed";
  EXPECT_LT(*std::max_element(longestStand.begin(), longestStand.end()), 30 * 45)
      << "frames the longest wait lasted";
  for (const TrafficCarState* st : town.states()) EXPECT_FALSE(st->stunned || st->lost);
}

// The lanes tools/make_lanes.py writes from a street map (a bent street, a diagonal, one-way
// streets) make a graph traffic drives on without touching.
TEST(TrafficDriving, DrivesTheLanesOfAStreetMap) {
  Town town({}, {75, 0, 40}, 0, "Streets");
  ASSERT_TRUE(town.lanes->graph());
  TrafficSpawner& s = *town.spawner;
  s.count = 20;
  s.minSpawnDistance = 20;
  s.sightDistance = 30;
  s.removeDistance = 1000;
  town.show(true);
  town.host.frames(60);
  ASSERT_EQ(s.carCount(), 20);
  int overlaps = 0, connectorEntries = 0;
  std::vector<int> lastLane(20, -1);
  run(town, 30 * 60, [&] {
    const auto bodies = town.bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
      for (std::size_t j = i + 1; j < bodies.size(); ++j)
        if (overlap(*bodies[i], *bodies[j])) ++overlaps;
    const auto states = town.states();
    for (std::size_t i = 0; i < states.size() && i < lastLane.size(); ++i) {
      if (states[i]->lane != lastLane[i] && town.graph().lane(states[i]->lane).junction >= 0)
        ++connectorEntries;
      lastLane[i] = states[i]->lane;
    }
  });
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(s.trafficContacts(), 0);
  EXPECT_GT(connectorEntries, 20);
  for (const TrafficCarState* st : town.states()) {
    EXPECT_FALSE(st->lost);
    EXPECT_LT(st->offset, 1.5f) << town.graph().lane(st->lane).name;
  }
}

// A car standing in the lane ahead, the player's or a traffic car: the traffic car stops
// behind it without touching it.
TEST(TrafficDriving, BrakesForAStoppedCarInItsLane) {
  for (const bool player : {true, false}) {
    SCOPED_TRACE(player ? "the player's car" : "a traffic car");
    // The player stands on the lane north from (0, 0) (x = 1.75), or far off the road.
    Town town({}, player ? Vec3{1.75f, 0, 90} : Vec3{60, 0, 60});
    town.spawner->count = 0;
    town.show(true);
    town.host.frames(1);
    const std::string lane = streetName(0, 0, 0, 1);
    const CarPhysics* ahead = town.car->physics();
    if (!player) {
      TrafficCarState& standing = town.place(lane, 82);
      standing.speedShare = 0;
      ahead = standing.body;
    }
    TrafficCarState& car = town.place(lane, 5);
    float fastest = 0;
    run(town, 30 * 25, [&] { fastest = std::max(fastest, car.body->forwardSpeed()); });
    EXPECT_GT(fastest, 8) << "m/s on the way";
    EXPECT_LT(std::fabs(car.body->forwardSpeed()), 0.3f);
    EXPECT_FALSE(car.stunned) << "it never touched the player";
    EXPECT_EQ(town.spawner->trafficContacts(), 0);
    const float gap = flat(ahead->position() - car.body->position()) - 2 * car.halfLength;
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, 6);
  }
}

// Two cars reach the middle crossing at once: where their ways meet, one waits until the other
// is through; where they do not, both go. They never touch.
TEST(TrafficDriving, TakesTurnsAtJunctions) {
  const struct {
    const char* name;
    const char* a[3];  // from, to: crossings next to (1, 1)
    const char* b[3];
    bool conflict;
  } cases[] = {
      {"crossing straights", {"1_0", "1_2"}, {"0_1", "2_1"}, true},
      {"left across the oncoming", {"1_0", "0_1"}, {"1_2", "1_0"}, true},
      {"right into a straight's street", {"1_0", "2_1"}, {"0_1", "2_1"}, true},
      {"straight on both ways", {"1_0", "1_2"}, {"1_2", "1_0"}, false},
  };
  auto node = [](const char* n) { return std::pair<int, int>{n[0] - '0', n[2] - '0'}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Town town;
    town.spawner->count = 0;
    town.spawner->physicsDistance = 1e4f;
    town.show(true);
    town.host.frames(1);
    TrafficCarState* cars[2];
    std::string exits[2];
    int connectors[2];
    for (int k = 0; k < 2; ++k) {
      const auto [fi, fj] = node(k == 0 ? c.a[0] : c.b[0]);
      const auto [ti, tj] = node(k == 0 ? c.a[1] : c.b[1]);
      const std::string in = streetName(fi, fj, 1, 1);
      exits[k] = streetName(1, 1, ti, tj);
      connectors[k] = town.lane("J1_1:" + in + ">" + exits[k]);
      cars[k] = &town.place(in, town.graph().lane(town.lane(in)).length - 35);
      cars[k]->route = {connectors[k], town.lane(exits[k])};
      cars[k]->extendRoute();
    }
    bool together = false, touched = false;
    bool passed[2] = {false, false};
    run(town, 30 * 25, [&] {
      const bool in0 = cars[0]->lane == connectors[0], in1 = cars[1]->lane == connectors[1];
      together = together || (in0 && in1);
      touched = touched || overlap(*cars[0]->body, *cars[1]->body);
      for (int k = 0; k < 2; ++k) passed[k] = passed[k] || cars[k]->lane == town.lane(exits[k]);
    });
    EXPECT_TRUE(passed[0] && passed[1]) << "both through";
    EXPECT_FALSE(touched);
    EXPECT_EQ(together, !c.conflict);
  }
}

// Far from the player a car moves along its lane without physics; as the player comes near it
// takes up physics at the speed it had, and drives on.
TEST(TrafficDriving, FarCarsRunWithoutPhysicsAndTakeItUpNearThePlayer) {
  Town town({}, {230, 0, 230});
  town.spawner->count = 0;
  town.spawner->removeDistance = 1000;  // it stays, far and behind
  town.spawner->removeBehindDistance = 1000;
  town.show(true);
  town.host.frames(1);
  TrafficCarState& car = town.place(streetName(0, 0, 0, 1), 5);
  town.host.frames(30 * 5);
  ASSERT_TRUE(car.kinematic) << "over 300 m away";
  EXPECT_GT(car.speed(), 3);
  EXPECT_GT(car.s, 15);
  const Vec3 onLane = town.graph().pointAt(car.lane, car.s);
  EXPECT_LT(flat(car.body->position() - onLane), 0.01f) << "the body follows its place";
  EXPECT_TRUE(car.body->enabled() == false) << "no wheel physics";

  // The player comes near, beside the street ahead of the car.
  const float before = car.speed();
  town.car->object().setPosition({20, 0, car.body->position().z + 30});
  town.host.frames(2);
  ASSERT_FALSE(car.kinematic);
  EXPECT_TRUE(car.body->enabled());
  EXPECT_NEAR(car.body->forwardSpeed(), before, 1.0f) << "no jump in speed";
  float slowest = 1e9f;
  run(town, 30 * 3, [&] { slowest = std::min(slowest, car.body->forwardSpeed()); });
  EXPECT_GT(slowest, before - 2) << "it drove on as it was";
  EXPECT_LT(car.offset, 0.5f);
}

// The player drives into the back of a traffic car: it stops, stands a while, then drives on.
TEST(TrafficDriving, AHitCarStopsThenDrivesOn) {
  Town town({}, {1.75f, 0, 12});
  town.spawner->count = 0;
  town.spawner->stopSeconds = 3;
  town.show(true);
  town.host.frames(1);
  TrafficCarState& car = town.place(streetName(0, 0, 0, 1), 40);
  InputState& keys = town.host.runtime.input();
  keys.press(Key::Up);
  int frames = 0;
  while (!car.stunned && frames < 30 * 15) {
    town.host.frames(1);
    ++frames;
  }
  ASSERT_TRUE(car.stunned) << "the player caught it";
  const double hit = town.host.runtime.time();
  keys.release(Key::Up);
  keys.press(Key::Down);
  float slowest = 1e9f;
  bool drove = false;
  run(town, 30 * 3, [&] {
    if (town.car->speedKmh() < 2) keys.release(Key::Down);
    slowest = std::min(slowest, std::fabs(car.body->forwardSpeed()));
    if (town.host.runtime.time() - car.hitTime < 2.9 && car.wish.speed > 0) drove = true;
  });
  keys.release(Key::Down);
  EXPECT_LT(slowest, 0.5f) << "it stopped";
  EXPECT_FALSE(drove) << "and stood after the hit";
  const Vec3 stoodAt = car.body->position();
  run(town, 30 * 8, [] {});
  EXPECT_GT(town.host.runtime.time() - hit, 10);
  EXPECT_FALSE(car.stunned);
  EXPECT_FALSE(car.lost);
  EXPECT_GT(car.body->forwardSpeed(), 4) << "driving on";
  EXPECT_GT(flat(car.body->position() - stoodAt), 15);
}

}  // namespace
}  // namespace qb::test
