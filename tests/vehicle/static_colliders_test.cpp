// Static scenery: boxes grouped into chunks, exact segment tests, and grounds of any size that
// the wheel rays always meet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vehicle/physics/physics_world.hpp"
#include "tests/vehicle/test_arena.hpp"

namespace qb {
namespace {

struct Box {
  Vec3 center;
  Vec3 half;
};

TEST(StaticColliders, NearbyBoxesOfLikeSizeShareAChunk) {
  struct Case {
    const char* name;
    std::vector<Box> boxes;
    int objects;
  };
  const std::vector<Case> cases = {
      {"one street of props",
       {{{1, 0, 1}, {0.5f, 1, 0.5f}},
        {{9, 0, 3}, {1, 1, 1}},
        {{20, 2, 30}, {0.2f, 2, 0.2f}},
        {{40, 0, 10}, {3, 3, 3}}},
       1},
      {"two districts a kilometre apart", {{{0, 0, 0}, {1, 1, 1}}, {{1000, 0, 0}, {1, 1, 1}}}, 2},
      {"a floor under a prop", {{{0, -0.5f, 0}, {750, 0.5f, 2000}}, {{5, 1, 5}, {1, 1, 1}}}, 2},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    for (const Box& b : c.boxes) world.addStaticBox(b.center, {}, b.half, "Prop");
    EXPECT_EQ(world.staticObjectCount(), c.objects) << c.name;
  }
}

TEST(StaticColliders, SegmentsMeetBoxesAndPlanesExactly) {
  PhysicsWorld world;
  test::buildArena(world);
  // A kerb turned 30 degrees about y, and a floor 4 km long far from the origin.
  world.addStaticBox({10, 0.1f, 10}, Quat::fromAxisAngle({0, 1, 0}, 0.5235988f), {2, 0.1f, 0.5f},
                     "Kerb");
  PhysicsWorld far;  // no ground plane
  far.addStaticBox({5000, -0.5f, -8000}, {}, {750, 0.5f, 2000}, "Floor");
  struct Case {
    const PhysicsWorld& in;
    Vec3 from, to;
    const char* tag;  // nullptr: no hit
    float distance;
    Vec3 normal;
  };
  const std::vector<Case> cases = {
      {world, {0, 1, 0}, {0, 1, 100}, "Wall", test::kArenaHalf, {0, 0, -1}},
      {world, {0, 5, 0}, {0, -5, 0}, "Ground", 5, {0, 1, 0}},
      // A plane meets segments from below too; a box only from outside.
      {world, {0, -5, 0}, {0, 5, 0}, "Ground", 5, {0, -1, 0}},
      {world, {10, 1, 10}, {10, -1, 10}, "Kerb", 0.8f, {0, 1, 0}},
      {world, {10, 0.1f, 10}, {10, 0.1f, 100}, "Wall", 30, {0, 0, -1}},
      {far, {5700, 0.6f, -6050}, {5700, -0.4f, -6050}, "Floor", 0.6f, {0, 1, 0}},
      {far, {4250.01f, 0.5f, -8000}, {4250.01f, -0.5f, -8000}, "Floor", 0.5f, {0, 1, 0}},
      // Just off the floor's edge, and a segment that stops short of it.
      {far, {4249.99f, 0.5f, -8000}, {4249.99f, -0.5f, -8000}, nullptr, 0, {}},
      {far, {5700, 0.6f, -6050}, {5700, 0.1f, -6050}, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    std::optional<RayHit> hit = c.in.raycast(c.from, c.to);
    ASSERT_EQ(hit.has_value(), c.tag != nullptr) << "from x " << c.from.x << " z " << c.from.z;
    if (!hit) continue;
    EXPECT_EQ(hit->tag, c.tag);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.tag;
    EXPECT_NEAR(dot(hit->normal, c.normal), 1.0f, 1e-5f) << c.tag;
  }
  // The seam between two tiles belongs to the one added first, whatever the broadphase says.
  PhysicsWorld tiles;
  tiles.addStaticBox({-5, -0.5f, 0}, {}, {5, 0.5f, 5}, "West");
  tiles.addStaticBox({5, -0.5f, 0}, {}, {5, 0.5f, 5}, "East");
  EXPECT_EQ(tiles.raycast({0, 1, 0}, {0, -1, 0})->tag, "West");
}

// A car left at rest on a 1.5 km x 4 km box floor: all four wheels on the ground at every step
// and the same ride height as on a plane, near the origin and far out on the floor's corners.
TEST(StaticColliders, ACarRestsOnAHugeBoxFloorLikeOnAPlane) {
  const Vec3 half{750, 0.5f, 2000};
  struct Case {
    Vec3 floorCenter;
    Vec3 car;
  };
  const std::vector<Case> cases = {
      {{0, -0.5f, 0}, {0, 0, 0}},
      {{0, -0.5f, 0}, {3, 0, -7}},
      {{0, -0.5f, 0}, {740, 0, 1990}},
      {{0, -0.5f, 0}, {-745, 0, -1995}},
      {{3000, -0.5f, -5000}, {3740, 0, -6990}},
  };
  for (const Case& c : cases) {
    float height[2] = {};
    for (int ground = 0; ground < 2; ++ground) {
      PhysicsWorld world;
      if (ground == 0) {
        world.addStaticBox(c.floorCenter, {}, half, "Ground");
      } else {
        world.addStaticPlane({0, 1, 0}, {0, 0, 0}, "Ground");
      }
      CarPhysics& car = world.addCar(CarParams::driftCar(), c.car, {});
      int steps = 0, lost = 0;
      for (; steps < test::stepsFor(world, 20.0f); ++steps) {
        world.step();
        lost += car.groundedWheels() == 4 ? 0 : 1;
      }
      EXPECT_EQ(lost, 0) << "x " << c.car.x << " z " << c.car.z << " of " << steps;
      EXPECT_LT(car.speedKmh(), 0.1f);
      height[ground] = car.position().y;
    }
    EXPECT_NEAR(height[0], height[1], 1e-3f) << "x " << c.car.x << " z " << c.car.z;
  }
}

// A hit names the box that was hit, with boxes filed before it in its own chunk (so it is not
// the chunk's first child) or in another chunk (so its chunk is not the first).
TEST(StaticColliders, AHitNamesTheBoxItHit) {
  for (float propsAt : {0.0f, 64.0f}) {
    PhysicsWorld world;
    world.addStaticPlane({0, 1, 0}, {0, 0, 0}, "Ground");
    world.addStaticBox({6, 0.5f, 10 + propsAt}, {}, {0.5f, 0.5f, 0.5f}, "Kerb");
    world.addStaticBox({6, 2, 30 + propsAt}, {}, {0.2f, 2, 0.2f}, "Lamp");
    world.addStaticBox({0, 1, 20}, {}, {3, 1, 0.5f}, "Barrier");
    world.addStaticBox({0, 1, 25}, {}, {3, 1, 0.5f}, "Behind");
    ASSERT_EQ(world.staticObjectCount(), propsAt == 0 ? 2 : 3);
    CarPhysics& car = world.addCar(CarParams::driftCar(), {0, 0, 0}, {});
    car.setInput({.throttle = 1});
    std::vector<std::string> hits;
    for (int i = 0; i < test::stepsFor(world, 4.0f); ++i) {
      world.step();
      // The nose dips as it meets the barrier and may scrape the ground: only boxes count here.
      for (const CollisionEvent& e : world.takeCollisionEvents())
        if (e.otherTag != "Ground") hits.push_back(e.otherTag);
    }
    ASSERT_FALSE(hits.empty()) << propsAt;
    for (const std::string& tag : hits) EXPECT_EQ(tag, "Barrier") << propsAt;
  }
}

// A floor of 10 m tiles drives like one box with the same top: the wheels roll over the seams
// without losing the ground and the chassis never touches a tile.
TEST(StaticColliders, ATiledFloorDrivesLikeOneBox) {
  Vec3 end[2];
  for (int tiled = 0; tiled < 2; ++tiled) {
    PhysicsWorld world;
    if (tiled) {
      for (int z = -10; z < 10; ++z)
        for (int x = -10; x < 10; ++x)
          world.addStaticBox(
              {10.0f * static_cast<float>(x) + 5, -0.5f, 10.0f * static_cast<float>(z) + 5}, {},
              {5, 0.5f, 5}, "Road");
    } else {
      world.addStaticBox({0, -0.5f, 0}, {}, {100, 0.5f, 100}, "Road");
    }
    CarPhysics& car = world.addCar(CarParams::roadCar(), {-2, 0, -80}, {});
    int lost = 0;
    for (int i = 0; i < test::stepsFor(world, 8.0f); ++i) {
      car.setInput({.throttle = 0.6f, .steer = i < 400 ? 0.0f : 0.15f});
      world.step();
      if (i > 60) lost += car.groundedWheels() == 4 ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << (tiled ? "tiles" : "one box");
    EXPECT_TRUE(world.takeCollisionEvents().empty()) << (tiled ? "tiles" : "one box");
    end[tiled] = car.position();
  }
  EXPECT_GT(distance(end[0], Vec3{-2, 0, -80}), 40.0f);
  EXPECT_LT(distance(end[0], end[1]), 0.01f);
}

}  // namespace
}  // namespace qb
