// The frame and scene life cycle of the engine host: phase order, deferred loads and destroys,
// objects kept across loads, lookups and copies of templates.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/scene_library.hpp"
#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

using Events = std::vector<std::string>;

// Loading scene A runs create, enable and loaded before the call returns; start and update need a
// frame. Whole traces are compared, so the silence of the probe on the hidden object is checked as
// well.
TEST(Phases, EveryCreationThenEveryEnableThenStartsBeforeTheFirstUpdate) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  // After the scene is complete, every component hears that it was loaded.
  EXPECT_EQ(h.trace.events, (Events{"first:create", "child:create", "first:enable", "child:enable",
                                    "first:loaded", "child:loaded"}));
  h.trace.clear();
  h.frames(1);
  EXPECT_EQ(h.trace.events, (Events{"first:start", "child:start", "first:update", "child:update"}));
  // The reference resolved by path to the child's probe.
  auto* first = h.runtime.find("First")->getComponent<Probe>();
  ASSERT_TRUE(first->peer);
  EXPECT_EQ(first->peer->id, "child");
}

TEST(Phases, ALoadRequestedDuringAFrameTakesEffectAtItsEnd) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.frames(1);
  h.trace.clear();
  // Only requests the load: the frame below still updates scene A and swaps the scenes at its end.
  h.runtime.loadScene("B");
  EXPECT_NE(h.runtime.find("First"), nullptr);  // still there until the frame ends
  h.frames(1);
  EXPECT_EQ(h.runtime.find("First"), nullptr);
  ASSERT_NE(h.runtime.find("Other"), nullptr);
  EXPECT_EQ(h.runtime.sceneName(), "B");
  const auto& ev = h.trace.events;
  // Gives the index of an event's first occurrence, or ev.size() if it never came. The last two
  // checks rely on that: a value other than the size means the event happened, the size itself
  // means it did not.
  auto at = [&](const std::string& e) { return std::find(ev.begin(), ev.end(), e) - ev.begin(); };
  // The old scene updated in the frame of the request, then went; the new one was created.
  EXPECT_LT(at("first:update"), at("first:destroy"));
  EXPECT_LT(at("first:disable"), at("first:destroy"));
  EXPECT_LT(at("other:create"), at("other:enable"));
  // Compares two different objects on purpose: spawner is created before other is enabled, so the
  // scene is not brought up one object at a time.
  EXPECT_LT(at("spawner:create"), at("other:enable"));
  EXPECT_NE(at("other:loaded"), static_cast<long>(ev.size()));
  EXPECT_EQ(at("other:start"), static_cast<long>(ev.size())) << "start waits for the next frame";
}

TEST(Phases, DestroyIsDeferredButTheObjectLeavesTheFrameAtOnce) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.frames(1);
  h.trace.clear();
  // Lookups skip the object from this call on, while its destroy step waits until the next frame
  // ends.
  h.runtime.destroy(*h.runtime.find("First"));
  EXPECT_EQ(h.runtime.find("First"), nullptr);
  h.frames(1);
  EXPECT_EQ(std::count(h.trace.events.begin(), h.trace.events.end(), "first:update"), 0);
  EXPECT_EQ(std::count(h.trace.events.begin(), h.trace.events.end(), "first:destroy"), 1);
}

TEST(Objects, KeptObjectsSurviveLoads) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.runtime.keepAcrossLoads(*h.runtime.find("First"));
  h.runtime.loadScene("B");
  // The first frame carries out the load at its end; the second runs with scene B in place and the
  // kept object beside it.
  h.frames(2);
  ASSERT_NE(h.runtime.find("First"), nullptr);
  // The trace is not cleared in this test, so the zero covers everything since the first load.
  EXPECT_EQ(std::count(h.trace.events.begin(), h.trace.events.end(), "first:destroy"), 0);
  EXPECT_NE(std::find(h.trace.events.begin(), h.trace.events.end(), "first:loaded"),
            h.trace.events.end());
}

TEST(Objects, FindByNameAndTagSeeVisibleObjectsOnly) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  EXPECT_NE(h.runtime.find("Child"), nullptr);
  EXPECT_NE(h.runtime.find("Second/Child"), nullptr);
  EXPECT_EQ(h.runtime.find("Hidden"), nullptr);
  EXPECT_EQ(h.runtime.find("Second/Hidden"), nullptr);
  EXPECT_EQ(h.runtime.findWithTag("Beta"), h.runtime.find("Child"));
  // Hidden carries this tag too: one result here and two after its activation show that the tag
  // lookup skips hidden objects.
  EXPECT_EQ(h.runtime.findAllWithTag("Beta").size(), 1u);
  EXPECT_EQ(h.runtime.findWithTag("Gamma"), nullptr);

  // Activating the hidden object runs its creation and enable steps then.
  h.trace.clear();
  GameObject* second = h.runtime.find("Second");
  // The runtime's find skips hidden objects, so this one is reached through its visible parent,
  // whose findDescendant does see it.
  GameObject* hidden = second->findDescendant("Hidden");
  ASSERT_NE(hidden, nullptr);
  hidden->setActive(true);
  EXPECT_EQ(h.trace.events, (Events{"hidden:create", "hidden:enable"}));
  EXPECT_EQ(h.runtime.findAllWithTag("Beta").size(), 2u);
  hidden->setActive(false);
  EXPECT_EQ(h.trace.events.back(), "hidden:disable");
}

TEST(Objects, InstantiateCopiesATemplateAtAPositionAndRotation) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  std::string error;
  const PrefabDesc* crate = h.runtime.scenes().prefab("Crate", error);
  ASSERT_NE(crate, nullptr) << error;
  // Gets the scene's own start steps out of the way, so that the crate:start checked at the end
  // can be the first event of its frame.
  h.frames(1);
  h.trace.clear();
  Quat turned = Quat::fromEulerDegrees({0, 90, 0});
  GameObject* a = h.runtime.instantiate(*crate, {1, 2, 3}, turned);
  GameObject* b = h.runtime.instantiate(*crate, {-5, 0, 0}, Quat{});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Each call finishes the create and enable steps of its whole copy before it returns, so the
  // events of the two copies do not interleave.
  EXPECT_EQ(h.trace.events, (Events{"crate:create", "lid:create", "crate:enable", "lid:enable",
                                    "crate:create", "lid:create", "crate:enable", "lid:enable"}));
  EXPECT_NEAR(a->position().x, 1, 1e-6);
  EXPECT_NEAR(a->position().z, 3, 1e-6);
  EXPECT_NEAR(a->rotation().toEulerDegrees().y, 90, 1e-3);
  // Each copy's reference points into its own copy.
  EXPECT_EQ(&a->getComponent<Probe>()->peer->object(), a->findDescendant("Lid"));
  EXPECT_EQ(&b->getComponent<Probe>()->peer->object(), b->findDescendant("Lid"));
  EXPECT_EQ(h.runtime.findAllWithTag("Crate").size(), 2u);
  h.trace.clear();
  h.frames(1);
  EXPECT_EQ(h.trace.events.front(), "crate:start");
}

TEST(Objects, QuitRunsEveryQuitStepOnce) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.frames(1);
  h.trace.clear();
  h.runtime.quit();
  h.runtime.quit();
  // Quitting needs no frame, and the second call adds nothing. The probe on the hidden object
  // never ran its create step and gets no quit step either.
  EXPECT_EQ(h.trace.events, (Events{"first:quit", "child:quit"}));
}

}  // namespace
}  // namespace qb::test
