#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "platform/vehicle/control/colliders.hpp"
#include "tests/traffic/town.hpp"

namespace qb::test {
namespace {

float flat(Vec3 d) { return std::hypot(d.x, d.z); }

void openRoads(TrafficSpawner& s, int count) {
  s.count = count;
  s.minSpawnDistance = 40;
  s.sightDistance = 60;
  s.spawnDistance = 250;
  s.removeDistance = 400;
  s.removeBehindDistance = 100;
}

TEST(TrafficSpawner, KeepsItsCarsWhileShownAndNoneOnceSwitchedOff) {
  GridPlan grid;
  grid.nx = grid.nz = 3;
  Town town(grid);
  openRoads(*town.spawner, 12);
  town.host.frames(30);
  EXPECT_EQ(town.spawner->carCount(), 0) << "hidden: no traffic";
  EXPECT_TRUE(town.host.runtime.findAllWithTag("Traffic").empty());

  town.show(true);
  town.host.frames(60);
  EXPECT_EQ(town.spawner->carCount(), 12);
  // The car prefab carries a spawner of its own: a traffic car never brings more traffic.
  EXPECT_EQ(town.host.runtime.findAllWithTag("Traffic").size(), 12u);
  for (GameObject* o : town.spawner->carObjects()) {
    auto* c = o->getComponent<CarController>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(dynamic_cast<LaneDriver*>(c->driver())) << o->name();
    EXPECT_NE(c->physics(), nullptr) << "a real physics car";
  }
  town.host.frames(30 * 10);
  EXPECT_EQ(town.spawner->carCount(), 12) << "kept while shown";

  town.show(false);
  town.host.frames(1);
  EXPECT_EQ(town.spawner->carCount(), 0);
  EXPECT_TRUE(town.host.runtime.findAllWithTag("Traffic").empty());
  town.host.frames(30);
  EXPECT_EQ(town.spawner->carCount(), 0) << "and none come back while hidden";

  town.show(true);
  town.host.frames(60);
  EXPECT_EQ(town.spawner->carCount(), 12) << "shown again, traffic again";
  // A scene load takes the traffic with the scene.
  ASSERT_FALSE(town.host.runtime.loadSceneNow("Town"));
  town.host.frames(5);
  EXPECT_TRUE(town.host.runtime.findAllWithTag("Traffic").empty());
}

// Walls 10 m high on a 60 m square around the player: everything outside is out of sight.
void wallIn(Runtime& rt, Vec3 at) {
  const struct {
    Vec3 offset, scale;
  } walls[] = {{{0, 5, 31}, {64, 10, 2}},
               {{0, 5, -31}, {64, 10, 2}},
               {{31, 5, 0}, {2, 10, 64}},
               {{-31, 5, 0}, {2, 10, 64}}};
  for (const auto& w : walls) {
    GameObject& o = rt.createObject("Wall");
    o.setPosition(at + w.offset);
    o.setLocalScale(w.scale);
    rt.addComponent<BoxCollider>(o);
  }
}

// New cars appear only out of the player's sight, not nearer than the least distance and not
// behind; cars far behind go once unseen. Open roads (far is unseen) and walled in (the walls
// hide everything, however near).
TEST(TrafficSpawner, SpawnsOutOfSightAheadAndRemovesFarBehind) {
  for (const bool walled : {false, true}) {
    SCOPED_TRACE(walled ? "walled in" : "open roads");
    GridPlan grid;
    grid.nx = grid.nz = 3;
    Town town(grid);
    openRoads(*town.spawner, 16);
    if (walled) {
      wallIn(town.host.runtime, town.car->object().position());
      town.spawner->sightDistance = 1000;
    }
    town.show(true);
    std::set<std::string> seen;  // by name: each car's is its own
    std::map<std::string, Vec3> last;
    int spawns = 0, nearSpawns = 0, removals = 0;
    auto inSight = [&](Vec3 eye, Vec3 p) {
      return flat(p - eye) <= town.spawner->sightDistance &&
             !physicsScene(town.host.runtime).world().raycast(eye, p + Vec3{0, 1, 0});
    };
    auto check = [&] {
      const Vec3 me = town.car->object().position();
      const Vec3 f = town.car->object().forward();
      const Vec3 eye = me + Vec3{0, 1.5f, 0};
      std::map<std::string, Vec3> now;
      for (GameObject* o : town.spawner->carObjects()) {
        now[o->name()] = o->position();
        if (!seen.insert(o->name()).second) continue;
        ++spawns;
        const Vec3 p = o->position();
        const float dist = flat(p - me);
        EXPECT_GE(dist, 40 - 0.01f);
        EXPECT_LE(dist, 250 + 0.01f);
        EXPECT_GE((p - me).x * f.x + (p - me).z * f.z, -0.3f * dist - 0.01f) << "not behind";
        EXPECT_FALSE(inSight(eye, p)) << dist << " m, in sight";
        if (dist < 150) ++nearSpawns;  // in sight of open roads
      }
      // No car vanishes in view (seen from where the player is when it goes).
      for (const auto& [name, p] : last)
        if (!now.count(name)) {
          ++removals;
          EXPECT_FALSE(inSight(eye, p)) << name << " went in sight";
        }
      last = std::move(now);
    };
    for (int f = 0; f < 90; ++f) {
      town.host.frames(1);
      check();
    }
    EXPECT_EQ(town.spawner->carCount(), 16);
    if (walled) {
      EXPECT_GT(nearSpawns, 0) << "the walls hide near lanes too";
    }

    // The player goes to the far corner, facing north: the old traffic is far behind.
    town.car->object().setPosition({300, 0, 300});
    for (int f = 0; f < 60; ++f) {
      town.host.frames(1);
      check();
    }
    const Vec3 me = town.car->object().position();
    for (GameObject* o : town.spawner->carObjects()) {
      const Vec3 d = o->position() - me;
      // Behind: more than 120 degrees off the heading (north).
      const bool farBehind = d.z < -0.5f * flat(d) && flat(d) > 100 + 20;
      EXPECT_FALSE(farBehind && !walled) << o->name() << " still " << flat(d) << " m behind";
    }
    if (!walled) {
      EXPECT_GT(removals, 0);
      EXPECT_GT(spawns, 16) << "new cars came for the ones removed";
    }
  }
}

std::vector<Vec3> runTown(int seed) {
  GridPlan grid;
  grid.nx = grid.nz = 3;
  Town town(grid);
  openRoads(*town.spawner, 16);
  town.spawner->seed = seed;
  town.show(true);
  town.host.frames(30 * 20);
  std::vector<Vec3> out;
  for (GameObject* o : town.spawner->carObjects()) out.push_back(o->position());
  return out;
}

TEST(TrafficSpawner, RunsRepeatExactlyForTheirSeed) {
  const std::vector<Vec3> a = runTown(7), b = runTown(7), c = runTown(8);
  ASSERT_EQ(a.size(), 16u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "car " << i;
  EXPECT_NE(a, c) << "another seed, other traffic";
}

}  // namespace
}  // namespace qb::test
