// The shipped garage scene's daily reward, rewarded video and promotion panel, played through
// clicks on a real store, a set clock and the loopback promotion server: the first day's reward
// and the next day's, the main menu's daily-reward button and the panel's close button, the
// watch-video button after its cooldown, and the promotion opening once the daily panel closes.

#include <gtest/gtest.h>

#include <string>

#include "platform/http/downloaded_images.hpp"
#include "tests/http/loopback_suite.hpp"
#include "tests/support/online_game.hpp"
#include "video/get_advertisement_system.hpp"
#include "video/nexa_ads_timer.hpp"

namespace qb::test {
namespace {

constexpr const char* kDaily = "Canvas/DailyReward/DailyRewardPanel";
constexpr const char* kPromotion = "Canvas/Promotion/PromotionPanel";
constexpr const char* kWatch = "Canvas/Button_WatchVideo";
constexpr const char* kButtons = "Canvas/Buttons";
constexpr const char* kDailyButton = "Canvas/Buttons/DailyButton";

std::string day(int i) { return std::string(kDaily) + "/Day" + std::to_string(i); }

class GarageRewardsTest : public LoopbackSuite {
 protected:
  static OnlineFixture online(const std::string& check = "show") {
    OnlineFixture o;
    o.probe = server->url("/body");
    o.check = server->url("/check?mode=" + check);
    o.image = server->url("/image?mode=good");
    o.link = server->url("/link");
    return o;
  }
};

// The shipped scenes (no fixture).
struct Garage : OnlineGame {
  explicit Garage(const OnlineFixture& o = {}) : OnlineGame("", o, {2027, 1, 5, 9, 0, 0}) {}
  void open() {
    start();
    frames(1);
  }
  void click(const std::string& path) {
    Button* b = at<Button>(path);
    ASSERT_TRUE(b && shown(path)) << path << " is not shown";
    ASSERT_TRUE(b->interactable) << path << " is not interactable";
    b->click();
    frames(1);
  }
  void backKey() {
    runtime().input().press(Key::Escape);
    frames(1);
    runtime().input().release(Key::Escape);
    frames(1);
  }
  std::string header() { return text("Canvas/Header"); }
  // Which reward buttons are shown: 'D' due, 'T' taken, '-' hidden.
  std::string rewards() {
    std::string s;
    for (int i = 1; i <= 7; ++i) {
      GameObject* o = object(day(i));
      s += !o || !o->activeSelf() ? '-' : o->getComponent<Button>()->interactable ? 'D' : 'T';
    }
    return s;
  }
  Button& watch() { return *at<Button>(kWatch); }
  nexaAdsTimer& cooldown() { return *nexaAdsTimer::instanceOf(runtime()); }
};

TEST_F(GarageRewardsTest, FirstDayAndNextDayThroughThePanel) {
  Garage g;
  g.open();
  // A fresh profile: day 1 due, the panel in place of the main buttons.
  EXPECT_TRUE(g.shown(kDaily));
  EXPECT_FALSE(g.shown(kButtons));
  EXPECT_EQ(g.header(), "Daily Reward");
  EXPECT_EQ(g.rewards(), "D------");
  EXPECT_EQ(g.text(day(1) + "/Day_Text"), "First Day");
  EXPECT_EQ(g.text(day(7) + "/GiftCar/Car_Text"), "Car");
  EXPECT_TRUE(g.shown(kWatch)) << "the watch-video button stays shown over the panel";
  const int money = g.store().getInt("Money");
  EXPECT_EQ(money, 1000) << "the first-run money";

  g.click(day(1));
  EXPECT_EQ(g.store().getInt("Money"), money + 500);
  EXPECT_EQ(g.rewards(), "T------");
  EXPECT_EQ(g.text(day(1) + "/Reward_Text"), "RECEIVED");
  EXPECT_TRUE(g.shown(kDaily)) << "the panel stays open after a claim";

  g.click(std::string(kDaily) + "/Close");
  EXPECT_FALSE(g.shown(kDaily));
  EXPECT_TRUE(g.shown(kButtons));
  EXPECT_TRUE(g.shown(kDailyButton));
  EXPECT_EQ(g.header(), "Quellborne");

  // The main menu's button opens it again, taken day and all; the back key closes it.
  g.click(kDailyButton);
  EXPECT_TRUE(g.shown(kDaily));
  EXPECT_FALSE(g.shown(kButtons));
  EXPECT_EQ(g.header(), "Daily Reward");
  EXPECT_EQ(g.rewards(), "T------");
  g.backKey();
  EXPECT_FALSE(g.shown(kDaily));
  EXPECT_TRUE(g.shown(kButtons));
  EXPECT_TRUE(g.shown(kDailyButton));
  EXPECT_EQ(g.header(), "Quellborne");

  // The same day again: nothing due, the main menu shows.
  g.open();
  EXPECT_FALSE(g.shown(kDaily));
  EXPECT_TRUE(g.shown(kButtons));

  // The next day: day 2 due and paid.
  g.moveDays(1);
  g.open();
  EXPECT_TRUE(g.shown(kDaily));
  EXPECT_EQ(g.rewards(), "TD-----");
  g.click(day(2));
  EXPECT_EQ(g.store().getInt("Money"), money + 500 + 1000);
  EXPECT_EQ(g.store().getInt("NumberOfDays"), 2);
}

TEST_F(GarageRewardsTest, WatchVideoAfterTheCooldownPaysOnce) {
  Garage g(online("lower"));
  g.store().setFloat("NexaAdsTimer", 12.5f);
  g.open();
  ASSERT_TRUE(g.framesUntil([&] { return g.cooldown().internet; }));
  ASSERT_TRUE(
      g.framesUntil([&] { return g.logged("HandleRewardBasedVideoLoaded event received"); }));
  EXPECT_FALSE(g.watch().interactable) << "12.5 s of the 30 s cooldown";
  g.frames(15 * 30);
  EXPECT_FALSE(g.watch().interactable) << "27.5 s";
  g.frames(4 * 30);
  EXPECT_TRUE(g.watch().interactable) << "past 30 s";

  const int money = g.store().getInt("Money");
  g.click(kWatch);
  ASSERT_TRUE(
      g.framesUntil([&] { return g.count("HandleRewardBasedVideoLoaded event received") == 2; }));
  g.frames(30);
  EXPECT_EQ(g.store().getInt("Money"), money + 10000);
  EXPECT_FALSE(g.watch().interactable) << "the cooldown starts again";
  g.watch().click();  // a tap on the off button
  g.frames(60);
  EXPECT_EQ(g.store().getInt("Money"), money + 10000) << "paid once";
}

TEST_F(GarageRewardsTest, VideosAreOfferedInTheGarageOnlyAndTheCooldownRunsInDrives) {
  Garage g(online("lower"));
  g.store().setFloat("NexaAdsTimer", 0);
  g.open();
  ASSERT_TRUE(g.framesUntil([&] { return g.cooldown().internet; }));
  g.start("DriftArena");
  g.frames(2);
  for (const char* path : {"DriftHud/PauseCanvas/Button_WatchVideo", "Canvas/Button_WatchVideo"})
    EXPECT_EQ(g.object(path), nullptr) << path << ": no offer that could never be taken";
  g.frames(31 * 30);
  g.start("Garage");
  g.frames(1);
  EXPECT_TRUE(g.watch().interactable) << "the drive's 31 s counted towards the garage's button";
}

TEST_F(GarageRewardsTest, PromotionOpensAfterTheDailyPanelClosesOnlyOnShow) {
  const struct {
    const char* check;
    bool opens;
  } cases[] = {{"show", true}, {"lower", false}, {"newline", false}, {"empty", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.check);
    Garage g(online(c.check));
    // The eighth garage start asks the server.
    g.store().setInt("AdvertisementadvertisementCounter", 7);
    g.open();
    auto& promotion = componentAt<getAdvertisementSystem>(g.runtime(), "Canvas/Promotion");
    ASSERT_TRUE(g.framesUntil([&] { return promotion.runningTasks() == 0; }));
    g.frames(3);
    EXPECT_FALSE(g.shown(kPromotion)) << "never over the daily-reward panel";
    g.click(day(1));
    g.click(std::string(kDaily) + "/Close");
    EXPECT_EQ(g.shown(kPromotion), c.opens);
    if (c.opens) {
      EXPECT_EQ(g.object(std::string(kPromotion) + "/Picture")->getComponent<RawImage>()->texture,
                "download:promotion");
      const auto* held = downloadedImages(g.runtime()).forTexture("download:promotion");
      ASSERT_NE(held, nullptr) << "the picture is held for the window to draw";
      EXPECT_EQ(held->image.width, 300);
      EXPECT_EQ(held->image.height, 500);
      g.backKey();
      EXPECT_FALSE(g.shown(kPromotion)) << "the back key closes it";
    }
  }
}

}  // namespace
}  // namespace qb::test
