// World transforms are cached: after any change of a local transform, read or not before,
// every object's world place equals the one computed from the locals up the hierarchy.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

// The world place from the locals, walked up every time: the parent's world rotation turns
// the local offset scaled by the parent's own scale.
Quat worldRotationOf(const GameObject& o);
Vec3 worldPosition(const GameObject& o) {
  const GameObject* p = o.parent();
  if (!p) return o.local().position;
  const Vec3 s = p->local().scale, l = o.local().position;
  return worldPosition(*p) + worldRotationOf(*p).rotate({l.x * s.x, l.y * s.y, l.z * s.z});
}
Quat worldRotationOf(const GameObject& o) {
  const GameObject* p = o.parent();
  return p ? (worldRotationOf(*p) * o.local().rotation).normalized() : o.local().rotation;
}

struct Rig {
  Host h;
  GameObject& car = h.runtime.createObject("Car");
  GameObject& body = h.runtime.createObject("Body", &car);
  GameObject& wheel = h.runtime.createObject("Wheel", &body);
  GameObject& hub = h.runtime.createObject("Hub", &wheel);
  GameObject& mirror = h.runtime.createObject("Mirror", &body);
  std::vector<GameObject*> all{&car, &body, &wheel, &hub, &mirror};
  Rig() {
    car.setLocalPosition({10, 0, -4});
    body.setLocal({{0, 0.5f, 0}, Quat::fromEulerDegrees({0, 0, 5}), {2, 1, 1}});
    wheel.setLocalPosition({0.8f, -0.2f, 1.3f});
    hub.setLocalPosition({0.1f, 0, 0});
    mirror.setLocalPosition({-0.9f, 0.4f, 0.6f});
  }
  void expectConsistent(const std::string& step) {
    // The cache computes exactly what the walk computes: same operations, same floats.
    for (auto* o : all) {
      EXPECT_EQ(o->position(), worldPosition(*o)) << step << ": " << o->name();
      EXPECT_EQ(o->rotation(), worldRotationOf(*o)) << step << ": " << o->name();
    }
  }
};

struct Edit {
  const char* name;
  std::function<void(Rig&)> apply;
};

TEST(WorldTransforms, FollowEveryChangeAtEveryLevel) {
  const std::vector<Edit> edits = {
      {"root moves",
       [](Rig& r) {
         r.car.setLocalPosition({3, 1, 2});
       }},
      {"root turns",
       [](Rig& r) {
         r.car.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
       }},
      {"middle scales",
       [](Rig& r) {
         r.body.setLocalScale({1, 3, 0.5f});
       }},
      {"middle turns",
       [](Rig& r) {
         r.body.setRotation(Quat::fromEulerDegrees({10, 20, 30}));
       }},
      {"leaf placed in the world",
       [](Rig& r) {
         r.wheel.setPosition({1, 2, 3});
       }},
      {"leaf turned in the world",
       [](Rig& r) {
         r.hub.setRotation(Quat::fromEulerDegrees({0, 0, 45}));
       }},
      {"whole local set",
       [](Rig& r) {
         r.wheel.setLocal({{0, 1, 0}, Quat{}, {1, 1, 1}});
       }},
      {"root moves again",
       [](Rig& r) {
         r.car.setPosition({-7, 0, 8});
       }},
      {"sibling moves",
       [](Rig& r) {
         r.mirror.setLocalPosition({5, 5, 5});
       }},
  };
  Rig rig;
  rig.expectConsistent("start");
  for (const auto& e : edits) {
    e.apply(rig);
    rig.expectConsistent(e.name);
    rig.expectConsistent(std::string(e.name) + ", read again");
  }
  // Placing in the world lands where asked, whatever is above.
  rig.hub.setPosition({4, 5, 6});
  EXPECT_NEAR(rig.hub.position().x, 4, 1e-4);
  EXPECT_NEAR(rig.hub.position().y, 5, 1e-4);
  EXPECT_NEAR(rig.hub.position().z, 6, 1e-4);
}

TEST(WorldTransforms, ChangesSeenWhenOnlyTheChildWasReadBefore) {
  Rig rig;
  (void)rig.hub.position();  // the whole chain is now cached
  rig.car.setLocalPosition({100, 0, 0});
  rig.expectConsistent("root moved after a leaf read");
  // A child added below a cached parent starts from the parent's current place.
  GameObject& light = rig.h.runtime.createObject("Light", &rig.hub);
  light.setLocalPosition({0, 0, 1});
  rig.all.push_back(&light);
  rig.expectConsistent("new child");
  rig.body.setLocalRotation(Quat::fromEulerDegrees({0, 45, 0}));
  rig.expectConsistent("middle turned with a new grandchild");
}

// What draws an object keeps its placement while the object's count of place changes stays:
// the count moves for every change at or above the object, and for no other.
TEST(WorldTransforms, PlaceChangesCountEveryChangeAtOrAboveAnObject) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> apply;
    std::vector<const char*> changed;
  };
  const std::vector<Case> cases = {
      {"root moves",
       [](Rig& r) {
         r.car.setLocalPosition({3, 1, 2});
       },
       {"Car", "Body", "Wheel", "Hub", "Mirror"}},
      {"middle scales",
       [](Rig& r) {
         r.body.setLocalScale({1, 3, 0.5f});
       },
       {"Body", "Wheel", "Hub", "Mirror"}},
      {"leaf placed in the world",
       [](Rig& r) {
         r.wheel.setPosition({1, 2, 3});
       },
       {"Wheel", "Hub"}},
      {"sibling moves",
       [](Rig& r) {
         r.mirror.setLocalPosition({5, 5, 5});
       },
       {"Mirror"}},
      {"root moves twice before anything is read",
       [](Rig& r) {
         r.car.setLocalPosition({1, 1, 1});
         r.car.setLocalPosition({2, 2, 2});
       },
       {"Car", "Body", "Wheel", "Hub", "Mirror"}},
      {"nothing", [](Rig&) {}, {}},
  };
  Rig rig;
  for (const auto& c : cases) {
    std::map<std::string, std::uint32_t> before;
    for (auto* o : rig.all) before[o->name()] = o->placeChanges();
    c.apply(rig);
    for (auto* o : rig.all) {
      const bool expected =
          std::find(c.changed.begin(), c.changed.end(), o->name()) != c.changed.end();
      EXPECT_EQ(o->placeChanges() != before[o->name()], expected) << c.name << ": " << o->name();
    }
  }
  // Only the leaf was read: a second move of the root, while everything below is still to be
  // recomputed, is seen at the leaf as well.
  const std::uint32_t seen = rig.hub.placeChanges();
  rig.car.setLocalPosition({9, 9, 9});
  const std::uint32_t once = rig.hub.placeChanges();
  EXPECT_NE(once, seen);
  rig.body.setLocalRotation(Quat::fromEulerDegrees({0, 30, 0}));
  rig.car.setLocalPosition({8, 8, 8});
  EXPECT_NE(rig.hub.placeChanges(), once);
}

}  // namespace
}  // namespace qb::test
