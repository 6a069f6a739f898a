// The runtime's live lists per component type: kept as components go live and stop (enable,
// disable, hiding a parent, destroy, scene loads), always equal to a walk over every component.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

using Ids = std::vector<std::string>;

// Copies the ids out and sorts them, since entries swap places as others leave. The expected lists
// in the tests are alphabetical for that reason.
Ids liveIds(const Runtime& rt) {
  Ids out;
  for (Probe* p : rt.live<Probe>()) out.push_back(p->id);
  std::sort(out.begin(), out.end());
  return out;
}

// The list holds exactly the live probes a full walk finds, each once.
void expectMatchesWalk(const Runtime& rt) {
  std::vector<Component*> walked, listed;
  rt.forEachComponent([&](Component& c) {
    if (c.live() && dynamic_cast<Probe*>(&c)) walked.push_back(&c);
  });
  for (Probe* p : rt.live<Probe>()) listed.push_back(p);
  // Sorting both by address takes order out of the comparison. The lengths must still agree, so a
  // probe listed twice fails just as a missing one does.
  std::sort(walked.begin(), walked.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, walked);
}

TEST(LiveLists, FollowEnableDisableHiddenParentsDestroyAndLoads) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  Runtime& rt = h.runtime;
  EXPECT_EQ(liveIds(rt), (Ids{"child", "first"}));  // "hidden" sits on a hidden object

  // Looked up once and used across the steps below, so their order matters: second is gone after
  // the frame that ends its destroy, first after the load of B.
  Probe* first = rt.find("First")->getComponent<Probe>();
  GameObject* second = rt.find("Second");
  GameObject* hidden = second->findDescendant("Hidden");
  ASSERT_TRUE(first && second && hidden);

  struct Step {
    const char* what;
    std::function<void()> act;
    Ids expected;
  };
  // Each step starts from the state the one before it left. Hidden keeps its own active flag while
  // its parent is off, so showing the parent brings back both child and hidden.
  const std::vector<Step> steps = {
      {"switch a component off", [&] { first->setEnabled(false); }, {"child"}},
      {"switch it on again", [&] { first->setEnabled(true); }, {"child", "first"}},
      {"show a hidden object", [&] { hidden->setActive(true); }, {"child", "first", "hidden"}},
      {"hide their parent", [&] { second->setActive(false); }, {"first"}},
      {"show the parent again", [&] { second->setActive(true); }, {"child", "first", "hidden"}},
      {"destroy the parent (leaves at once)", [&] { rt.destroy(*second); }, {"first"}},
      {"end the frame", [&] { h.frames(1); }, {"first"}},
      {"load another scene",
       [&] { ASSERT_EQ(rt.loadSceneNow("B"), std::nullopt); },
       {"other", "spawner"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(liveIds(rt), s.expected);
    expectMatchesWalk(rt);
  }
}

TEST(LiveLists, KeptObjectsStayListedAcrossLoads) {
  Host h(fixtures("engine"));
  ASSERT_EQ(h.runtime.loadSceneNow("A"), std::nullopt);
  h.runtime.keepAcrossLoads(*h.runtime.find("First"));
  ASSERT_EQ(h.runtime.loadSceneNow("B"), std::nullopt);
  EXPECT_EQ(liveIds(h.runtime), (Ids{"first", "other", "spawner"}));
  expectMatchesWalk(h.runtime);
}

// Many components leaving in a shuffled order exercise the swap with the list's last entry.
TEST(LiveLists, StayExactThroughManyChangesInAnyOrder) {
  Host h;
  Runtime& rt = h.runtime;
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) {
    GameObject& o = rt.createObject("P" + std::to_string(i));
    Probe& p = rt.addComponent<Probe>(o);
    p.id = std::to_string(i);
    probes.push_back(&p);
  }
  EXPECT_EQ(rt.live<Probe>().size(), 200u);
  // The fixed seed and plain modulo give the same sequence of changes on every run, so a failing
  // round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    Probe* p = probes[rng() % probes.size()];
    switch (rng() % 3) {
      case 0:
        // The component's flag and the object's flip independently: a probe switched off both ways
        // must stay unlisted until both are on again.
        p->setEnabled(!p->enabled());
        break;
      case 1:
        p->object().setActive(!p->object().activeSelf());
        break;
      case 2:
        if (!p->object().destroyed()) {
          rt.destroy(p->object());
          // Dropped from the pool at once, because the object is freed when a frame ends and a
          // later round could pick the dangling pointer.
          std::erase(probes, p);
        }
        break;
    }
    expectMatchesWalk(rt);
    if (round % 50 == 0) h.frames(1);
  }
  h.frames(1);
  expectMatchesWalk(rt);
}

TEST(LiveLists, AnUnregisteredTypeHasAnEmptyList) {
  // Local to this test and never added to the registry, so the lookup has no list to find.
  class Unlisted : public Component {};
  Host h;
  EXPECT_TRUE(h.runtime.live<Unlisted>().empty());
}

}  // namespace
}  // namespace qb::test
