// The advert countdown of a drive: hidden until the last five seconds of each 110-second cycle,
// then 5 to 1 and 0 on the frame that ends the cycle, in the language stored at that frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/pause.hpp"
#include "tests/support/online_game.hpp"
#include "video/counter_in_game.hpp"

namespace qb::test {
namespace {

constexpr const char* kLabel = "HUD/AdCountdown/Sayac_Text";
constexpr float kDt = 1.0f / 30;

struct Drive : OnlineGame {
  Drive() : OnlineGame("reward", {}, {2027, 1, 5, 9, 0, 0}) { start("DriftArena"); }
  counterInGame& counter() { return componentAt<counterInGame>(runtime(), "HUD/AdCountdown"); }
  // One frame that ends with the cycle's timer at `t` (s).
  void frameEndingAt(float t) {
    counter().timer = t - kDt;
    frames(1);
  }
};

TEST(AdCountdown, LabelAtPointsOfTheCycle) {
  struct Case {
    float t;  // s into the cycle after the frame
    const char* code;
    const char* text;  // nullptr: hidden
  };
  const Case cases[] = {
      {104.9f, "ENG", nullptr},
      {105.0f, "ENG", "Ad in .. 5"},
      {105.0f, "ALM", "Ad in .. 5"},
      {105.0f, "TR", "5 saniye içinde reklam"},
      {106.5f, "ENG", "Ad in .. 4"},
      {109.5f, "ENG", "Ad in .. 1"},
      {109.5f, "TR", "1 saniye içinde reklam"},
      {110.0f, "ENG", "Ad in .. 0"},
      {50.0f, "TR", nullptr},
  };
  Drive d;
  d.frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " " + c.code);
    d.store().setString("Language", c.code);
    d.frameEndingAt(c.t);
    EXPECT_EQ(d.shown(kLabel), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(d.text(kLabel), c.text);
    }
  }
}

TEST(AdCountdown, ACycleShowsFiveToOneThenZeroAndStartsAgain) {
  Drive d;
  // The first frame ends a cycle at once: 0 for one frame, then hidden.
  d.frames(1);
  EXPECT_TRUE(d.shown(kLabel));
  EXPECT_EQ(d.text(kLabel), "Ad in .. 0");
  d.frames(1);
  EXPECT_FALSE(d.shown(kLabel));

  std::vector<std::string> seen;
  int hiddenFrames = 0;
  for (int i = 0; i < 110 * 30; ++i) {
    d.frames(1);
    if (!d.shown(kLabel)) {
      ++hiddenFrames;
      continue;
    }
    if (seen.empty() || seen.back() != d.text(kLabel)) seen.push_back(d.text(kLabel));
  }
  const std::vector<std::string> cycle = {"Ad in .. 5", "Ad in .. 4", "Ad in .. 3",
                                          "Ad in .. 2", "Ad in .. 1", "Ad in .. 0"};
  ASSERT_GE(seen.size(), cycle.size());
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6), cycle);
  EXPECT_NEAR(hiddenFrames, 105 * 30, 3) << "hidden for the first 105 s of the cycle";
}

TEST(AdCountdown, PauseHoldsTheLabelAndItsNumber) {
  Drive d;
  d.frames(2);
  d.frameEndingAt(107.2f);
  ASSERT_EQ(d.text(kLabel), "Ad in .. 3");
  const float held = d.counter().timer;
  pauseService(d.runtime()).set(PauseReason::Dialog, true);
  d.frames(90);
  EXPECT_EQ(d.text(kLabel), "Ad in .. 3");
  EXPECT_FLOAT_EQ(d.counter().timer, held);
}

}  // namespace
}  // namespace qb::test
