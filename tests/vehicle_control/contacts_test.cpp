// Contacts that name both sides: a trigger's own components and the car's are each told of one
// entry with the other object; a hit tells the car and what it hit, with the impulse and point.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/input.hpp"
#include "platform/vehicle/control/static_colliders.hpp"
#include "tests/vehicle_control/yard.hpp"

namespace qb::test {
namespace {

// Always full throttle, straight on: a driver of the simplest kind.
class FullThrottle final : public Driver {
 public:
  CarInput drive(const CarPhysics&, float) override {
    CarInput in;
    in.throttle = 1;
    return in;
  }
};

TEST(Contacts, TheTriggerAndTheCarAreEachToldOfTheOther) {
  Yard yard;
  GameObject& gate = *yard.host.runtime.find("Gate");
  GameObject& wall = *yard.host.runtime.find("Wall");
  GameObject& car = yard.car->object();
  // The logs go on before the car moves, so that they are in place when the contacts happen.
  ContactLog& atGate = yard.log(gate);
  ContactLog& atWall = yard.log(wall);
  yard.input().press(Key::Up);
  // Ends on the frame of the car's first collision, which is why exactly one entry is expected on
  // each side below; pushing on against the wall could add more.
  for (int i = 0; i < 30 * 10 && yard.contacts->collisions.empty(); ++i) yard.host.frames(1);

  ASSERT_EQ(yard.contacts->triggers.size(), 1u);
  EXPECT_EQ(yard.contacts->triggers[0].other, &gate);
  EXPECT_EQ(yard.contacts->triggers[0].tag, "Check Point");
  ASSERT_EQ(atGate.triggers.size(), 1u);
  EXPECT_EQ(atGate.triggers[0].other, &car);
  EXPECT_EQ(atGate.triggers[0].tag, "Player");
  EXPECT_TRUE(atGate.collisions.empty()) << "a trigger does not collide";

  ASSERT_EQ(yard.contacts->collisions.size(), 1u);
  ASSERT_EQ(atWall.collisions.size(), 1u);
  const ContactLog::Entry& carSide = yard.contacts->collisions[0];
  const ContactLog::Entry& wallSide = atWall.collisions[0];
  EXPECT_EQ(carSide.other, &wall);
  EXPECT_EQ(carSide.tag, "Wall");
  EXPECT_EQ(wallSide.other, &car);
  EXPECT_EQ(wallSide.tag, "Player");
  EXPECT_GT(carSide.impulse, 100) << "N·s of a car hitting a wall at speed";
  // Compared exactly: both sides are told of the same contact, so they must get the same number.
  EXPECT_EQ(wallSide.impulse, carSide.impulse);
  EXPECT_NEAR(carSide.point.z, 39.5f, 0.2f) << "on the wall's near face";
  EXPECT_LT(std::fabs(carSide.point.x), 1.5f);
}

TEST(Contacts, TwoCarsThatCollideAreEachToldOfTheOther) {
  Yard yard;
  // Placed 30 m ahead and turned by 180 degrees, it faces the player's car along the same line, so
  // the two meet head-on.
  CarController& oncoming = yard.addCar("Oncoming", {0, 0, 30}, 180);
  oncoming.object().setTag("Traffic");
  // A car added to the yard starts without a driver and takes no keys, so it needs one of its own
  // to move.
  oncoming.setDriver(std::make_unique<FullThrottle>());
  ContactLog& theirs = yard.log(oncoming.object());
  yard.input().press(Key::Up);
  // Waits for both logs, for at most 300 frames, so that an entry reaching one car later than the
  // other is still seen.
  for (int i = 0; i < 30 * 10 && (yard.contacts->collisions.empty() || theirs.collisions.empty());
       ++i)
    yard.host.frames(1);

  ASSERT_FALSE(yard.contacts->collisions.empty());
  ASSERT_FALSE(theirs.collisions.empty());
  const ContactLog::Entry& mine = yard.contacts->collisions[0];
  const ContactLog::Entry& other = theirs.collisions[0];
  EXPECT_EQ(mine.other, &oncoming.object());
  EXPECT_EQ(mine.tag, "Traffic");
  EXPECT_EQ(other.other, &yard.car->object());
  EXPECT_EQ(other.tag, "Player");
  EXPECT_GT(mine.impulse, 100);
  EXPECT_NEAR(other.impulse, mine.impulse, mine.impulse * 1e-3f) << "one contact, two sides";
  EXPECT_LT((mine.point - other.point).length(), 0.3f);
}

TEST(StaticColliders, AContactPointNamesTheColliderItTouches) {
  Host host;
  // Each collider gets an object of its own, so the name of the object found tells which collider
  // was picked. Three of them share the tag "Wall", so the tag alone cannot settle it.
  auto named = [&](const char* name) -> GameObject& { return host.runtime.createObject(name); };
  StaticColliders statics;
  // The top face is at y 0 and reaches 2000 m each way. The point (500, 0, -900) is on it yet
  // about 1030 m from the centre, so a search limited to nearby centres would miss it.
  statics.addBox(named("Ground"), {0, -0.5f, 0}, {}, {2000, 0.5f, 2000}, "Ground");
  statics.addBox(named("Kerb"), {10, 0.1f, 0}, {}, {0.2f, 0.1f, 20}, "Wall");
  statics.addBox(named("Turned"), {40, 1, 40}, Quat::fromEulerDegrees({0, 45, 0}), {5, 1, 0.5f},
                 "Wall");
  statics.addBox(named("FarWall"), {-300, 1, 700}, {}, {10, 1, 1}, "Wall");
  statics.addPlane(named("Sea"), {0, 1, 0}, {0, -5, 0}, "Water");
  struct Case {
    Vec3 point;
    const char* tag;
    const char* expected;  // nullptr: none
  } cases[] = {
      {{500, 0, -900}, "Ground", "Ground"},   // a big box, far from its centre
      {{9.8f, 0.15f, 12}, "Wall", "Kerb"},    // on its face
      {{43.5f, 1, 43.5f}, "Wall", "Turned"},  // along its turned length
      {{44.5f, 1, 35.5f}, "Wall", "Turned"},  // just off it: the nearest of its tag
      {{-291, 0.5f, 700}, "Wall", "FarWall"}, {{3, -5, 3}, "Water", "Sea"},
      {{3, -5, 3}, "Lava", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    GameObject* found = statics.at(c.point, c.tag);
    // The "Lava" case reuses the point that finds the sea: a collider that is there but has
    // another tag must not be returned, so the answer is null.
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name(), c.expected);
    }
  }
}

}  // namespace
}  // namespace qb::test
