// Destroying objects in batches (a frame's destroy queue, a scene unload): destroy steps in
// order, each object's handles null once its steps ran, the lists it leaves in order.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

using Events = std::vector<std::string>;

// Tells in its destroy step whether its peer is still there, and may take another object
// with it.
class Watcher : public Component {
 public:
  std::string id;
  ComponentRef<Probe> peer;
  Handle<GameObject> takeAlong;
  void onDestroy() override {
    runtime().services().find<Trace>()->events.push_back(id + ":peer " +
                                                         (peer ? peer->id : "null"));
    if (GameObject* o = takeAlong.get()) runtime().destroy(*o);
  }
};

struct DestroyHost : Host {
  DestroyHost() : Host(fixtures("engine")) { runtime.registry().add<Watcher>("Watcher"); }
  GameObject& probeObject(const std::string& name, GameObject* parent = nullptr,
                          std::string tag = "Untagged") {
    GameObject& o = runtime.createObject(name, parent);
    o.setTag(std::move(tag));
    runtime.addComponent<Probe>(o).id = name;
    return o;
  }
  std::vector<std::string> names(const std::vector<GameObject*>& objs) const {
    std::vector<std::string> out;
    for (auto* o : objs) out.push_back(o->name());
    return out;
  }
  long count(const std::string& event) const {
    return std::count(trace.events.begin(), trace.events.end(), event);
  }
};

TEST(Destroy, ManySiblingsInOneFrameLeaveTheRestInOrder) {
  DestroyHost h;
  GameObject& street = h.probeObject("Street");
  std::vector<Handle<GameObject>> handles;
  for (int i = 0; i < 8; ++i)
    handles.push_back(h.probeObject("P" + std::to_string(i), &street, "Prop").handle());
  h.frames(1);
  h.trace.clear();
  for (int i : {5, 1, 3, 7}) h.runtime.destroy(*handles[i]);
  EXPECT_EQ(h.trace.events, (Events{"P5:disable", "P1:disable", "P3:disable", "P7:disable"}));
  h.frames(1);
  // The destroy steps ran in the order of the requests; the others stay, in their order.
  EXPECT_EQ(Events(h.trace.events.end() - 4, h.trace.events.end()),
            (Events{"P5:destroy", "P1:destroy", "P3:destroy", "P7:destroy"}));
  EXPECT_EQ(h.names(street.children()), (Events{"P0", "P2", "P4", "P6"}));
  EXPECT_EQ(h.names(h.runtime.findAllWithTag("Prop")), (Events{"P0", "P2", "P4", "P6"}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<bool>(handles[i]), i % 2 == 0) << i;
  EXPECT_EQ(h.runtime.objectCount(), 5u);
  // The survivors still take part in frames.
  h.trace.clear();
  h.frames(1);
  EXPECT_EQ(h.count("P6:update"), 1);
}

struct PairCase {
  const char* name;
  bool parentFirst;
};

class ParentAndChild : public ::testing::TestWithParam<PairCase> {};

TEST_P(ParentAndChild, DestroyedInOneFrameInEitherOrderEachOnce) {
  DestroyHost h;
  GameObject& car = h.probeObject("Car");
  GameObject& wheel = h.probeObject("Wheel", &car);
  h.probeObject("Other");
  auto carHandle = car.handle();
  auto wheelProbe = ComponentRef<Probe>(wheel.getComponent<Probe>());
  h.frames(1);
  h.trace.clear();
  if (GetParam().parentFirst) {
    h.runtime.destroy(car);
    h.runtime.destroy(wheel);
  } else {
    h.runtime.destroy(wheel);
    h.runtime.destroy(car);
  }
  h.frames(1);
  EXPECT_EQ(h.count("Car:destroy"), 1);
  EXPECT_EQ(h.count("Wheel:destroy"), 1);
  auto at = [&](const std::string& e) {
    return std::find(h.trace.events.begin(), h.trace.events.end(), e) - h.trace.events.begin();
  };
  EXPECT_LT(at("Wheel:destroy"), at("Car:destroy"));
  EXPECT_FALSE(carHandle);
  EXPECT_FALSE(wheelProbe);
  EXPECT_EQ(h.names(h.runtime.roots()), (Events{"Other"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, ParentAndChild,
                         ::testing::Values(PairCase{"ParentFirst", true},
                                           PairCase{"ChildFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Destroy, ADestroyStepSeesWhatWentBeforeItAsGoneAndCanTakeMoreAlong) {
  DestroyHost h;
  GameObject& gate = h.probeObject("Gate");
  GameObject& guard = h.runtime.createObject("Guard");
  auto& watcher = h.runtime.addComponent<Watcher>(guard);
  watcher.id = "guard";
  watcher.peer = ComponentRef<Probe>(gate.getComponent<Probe>());
  GameObject& flag = h.probeObject("Flag");
  watcher.takeAlong = flag.handle();
  h.frames(1);
  h.trace.clear();
  h.runtime.destroy(gate);
  h.runtime.destroy(guard);
  h.frames(1);
  // The gate went first, so the guard's reference to it reads null; the flag the guard took
  // along went in the same end of frame.
  EXPECT_EQ(h.count("guard:peer null"), 1);
  EXPECT_EQ(h.count("Flag:destroy"), 1);
  EXPECT_TRUE(h.runtime.roots().empty());
  EXPECT_EQ(h.runtime.objectCount(), 0u);
}

TEST(Destroy, SceneUnloadKeepsTheKeptRootsInTheirOrder) {
  DestroyHost h;
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  for (int i = 0; i < 6; ++i) {
    GameObject& o = h.probeObject("R" + std::to_string(i));
    h.probeObject("C" + std::to_string(i), &o);
    if (i % 3 == 0) h.runtime.keepAcrossLoads(o);
  }
  h.frames(1);
  h.trace.clear();
  ASSERT_EQ(h.runtime.loadSceneNow("B"), std::nullopt);
  for (int i = 0; i < 6; ++i) {
    const bool kept = i % 3 == 0;
    EXPECT_EQ(h.count("R" + std::to_string(i) + ":destroy"), kept ? 0 : 1) << i;
    EXPECT_EQ(h.count("C" + std::to_string(i) + ":destroy"), kept ? 0 : 1) << i;
  }
  auto roots = h.names(h.runtime.roots());
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(Events(roots.begin(), roots.begin() + 2), (Events{"R0", "R3"}));
  EXPECT_EQ(h.runtime.find("First"), nullptr);
  EXPECT_NE(h.runtime.find("R3/C3"), nullptr);
  // Loading again and again frees what it replaces.
  const std::size_t count = h.runtime.objectCount();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(h.runtime.loadSceneNow("B"), std::nullopt);
  EXPECT_EQ(h.runtime.objectCount(), count);
  h.frames(1);
  EXPECT_EQ(h.count("R3:update"), 1);
}

// A destroy still queued when a load frees the object must not fall on a new object that the
// allocator placed where the old one was.
TEST(Destroy, AQueuedDestroyOfAnObjectALoadFreedLeavesTheNewSceneAlone) {
  DestroyHost h;
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.frames(1);
  h.runtime.destroy(*h.runtime.find("First"));
  h.runtime.destroy(*h.runtime.find("Second"));
  ASSERT_EQ(h.runtime.loadSceneNow("B"), std::nullopt);
  // Made after the load, so likely where a freed object of the old scene was.
  std::vector<Handle<GameObject>> newcomers;
  for (int i = 0; i < 4; ++i)
    newcomers.push_back(h.probeObject("Newcomer" + std::to_string(i)).handle());
  h.trace.clear();
  h.frames(2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(newcomers[i]) << i;
    EXPECT_EQ(h.count("Newcomer" + std::to_string(i) + ":destroy"), 0) << i;
  }
  EXPECT_NE(h.runtime.find("Other"), nullptr);
}

}  // namespace
}  // namespace qb::test
