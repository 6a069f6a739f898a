// The promotion panel through the garage with the shipped prefabs and a loopback promotion
// server: which garage starts ask, the picture waiting for the daily-reward panel to close, the
// link, and every malformed or stalled answer leaving the panel closed while frames go on.

#include <gtest/gtest.h>

#include <string>

#include "tests/http/loopback_suite.hpp"
#include "tests/support/online_game.hpp"
#include "video/get_advertisement_system.hpp"

namespace qb::test {
namespace {

constexpr const char* kPanel = "Canvas/Promotion/PromotionPanel";
constexpr const char* kDaily = "Canvas/DailyReward/DailyRewardPanel";

class PromotionTest : public LoopbackSuite {
 protected:
  // The mode in the query, or the path for the link, picks which answer the loopback server gives,
  // so a test spoils one of the three requests and leaves the others good.
  static OnlineFixture addresses(const std::string& check = "show",
                                 const std::string& image = "good",
                                 const std::string& link = "/link") {
    OnlineFixture o;
    o.check = server->url("/check?mode=" + check);
    o.image = server->url("/image?mode=" + image);
    o.link = server->url(link);
    return o;
  }
};

struct Garage : OnlineGame {
  explicit Garage(const OnlineFixture& o) : OnlineGame("reward", o, {2027, 1, 5, 9, 0, 0}) {}
  getAdvertisementSystem& promotion() {
    return componentAt<getAdvertisementSystem>(runtime(), "Canvas/Promotion");
  }
  // Starts the garage and waits until the promotion's requests are over.
  bool startAndSettle() {
    start();
    // This frame comes before the wait because a count of 0 read before the check has started
    // would end the wait at once. The count cannot touch 0 between check and picture either:
    // GetADV starts both fetches while Check is still running.
    frames(1);
    return framesUntil([&] { return promotion().runningTasks() == 0; });
  }
  void closeDailyPanel() { object(kDaily)->setActive(false); }
};

TEST_F(PromotionTest, PictureWaitsForTheDailyPanelThenOpensTheLink) {
  Garage g(addresses());
  // onStart adds 1 to the stored 7, and 8 is the first count that asks the server.
  g.store().setInt("AdvertisementadvertisementCounter", 7);
  ASSERT_TRUE(g.startAndSettle());
  EXPECT_TRUE(g.shown(kDaily)) << "a first run's reward is due";
  // onUpdate returns early in these frames while the daily panel is active, so the request to show
  // stays pending instead of being lost.
  g.frames(3);
  EXPECT_FALSE(g.shown(kPanel)) << "not over the daily-reward panel";
  EXPECT_TRUE(g.promotion().show);
  EXPECT_EQ(g.store().getInt("AdvertisementadvertisementCounter"), 0);
  // getImage copies the decoded picture's width and height to this rectangle, so 300 by 500 is the
  // size of the served picture.
  const Vec2 size = g.at<LayoutRect>(std::string(kPanel) + "/Picture")->size;
  EXPECT_EQ(size.x, 300);
  EXPECT_EQ(size.y, 500);

  g.closeDailyPanel();
  g.frames(1);
  EXPECT_TRUE(g.shown(kPanel)) << "in the first frame after the daily panel closed";
  // The link is already there, since startAndSettle waited for the link task as well as the
  // picture.
  g.at<Button>(std::string(kPanel) + "/Picture")->click();
  EXPECT_TRUE(g.logged("link: open https://example.org/quellborne"));
}

TEST_F(PromotionTest, GarageStartsThatAsk) {
  Garage g(addresses());
  // A fresh install: 7 and no request; then 8 and a request, which brings a picture.
  g.start();
  // With no stored counter onStart takes firstCounter, 7, which is below the 8 that asks.
  g.frames(1);
  EXPECT_EQ(g.store().getInt("AdvertisementadvertisementCounter"), 7);
  EXPECT_EQ(g.promotion().runningTasks(), 0u);
  ASSERT_TRUE(g.startAndSettle());
  EXPECT_EQ(g.store().getInt("AdvertisementadvertisementCounter"), 0);
  // After a picture, starts 1 to 7 send nothing and the eighth asks.
  for (int start = 1; start <= 7; ++start) {
    SCOPED_TRACE(start);
    // The picture stored 0 and each start adds 1, so these seven starts store 1 to 7.
    g.start();
    g.frames(1);
    EXPECT_EQ(g.promotion().runningTasks(), 0u);
    EXPECT_EQ(g.store().getInt("AdvertisementadvertisementCounter"), start);
  }
  g.start();
  g.frames(1);
  // Read one frame after the start, while the check is still under way; waiting for it to settle
  // would bring the count back to 0.
  EXPECT_GT(g.promotion().runningTasks(), 0u);
}

TEST_F(PromotionTest, MalformedAnswersLeaveThePanelClosed) {
  struct Case {
    const char* name;
    const char* check;
    const char* image;
    int counterAfter;  // a failed picture does not reset it
  };
  const Case cases[] = {
      {"lower-case show", "lower", "good", 8},
      {"show with a line break", "newline", "good", 8},
      {"empty body", "empty", "good", 8},
      {"a 50 MB answer", "big", "good", 8},
      {"a stalled answer", "stall", "good", 8},
      {"a broken picture", "show", "broken", 8},
      {"a picture beyond the pixel budget", "show", "huge", 8},
      {"a picture of 50 MB", "show", "big", 8},
      {"a stalled picture", "show", "stall", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g(addresses(c.check, c.image));
    // onStart stores 7 + 1 = 8 before it asks and only a received picture writes 0, so 8 at the
    // end shows that none was accepted.
    g.store().setInt("AdvertisementadvertisementCounter", 7);
    const auto framesBefore = g.runtime().frameCount();
    ASSERT_TRUE(g.startAndSettle());
    EXPECT_GT(g.runtime().frameCount(), framesBefore + 2) << "the frames went on meanwhile";
    // With the daily panel gone, nothing but the missing picture can keep the promotion closed.
    g.closeDailyPanel();
    g.frames(3);
    EXPECT_FALSE(g.shown(kPanel));
    EXPECT_FALSE(g.promotion().show);
    EXPECT_EQ(g.store().getInt("AdvertisementadvertisementCounter"), c.counterAfter);
  }
}

TEST_F(PromotionTest, OnlyAWebLinkIsOpened) {
  struct Case {
    const char* name;
    const char* link;
    // Null means that no log line is expected: OpenURL returns before it reaches the opener.
    const char* logged;
  };
  const Case cases[] = {
      {"not an address", "/body", "link: ignored"},
      {"no link has arrived", "/missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g(addresses("show", "good", c.link));
    g.store().setInt("AdvertisementadvertisementCounter", 7);
    ASSERT_TRUE(g.startAndSettle());
    g.closeDailyPanel();
    g.frames(1);
    // Link and picture are fetched by separate tasks, so the panel opens even when the link
    // failed.
    ASSERT_TRUE(g.shown(kPanel));
    g.at<Button>(std::string(kPanel) + "/Picture")->click();
    EXPECT_FALSE(g.logged("link: open"));
    if (c.logged) {
      EXPECT_TRUE(g.logged(c.logged));
    }
  }
}

}  // namespace
}  // namespace qb::test
