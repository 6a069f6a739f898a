// Rewarded videos through the garage and a drive on the local test network, with the probe on a
// loopback server: the button follows the probe and the cooldown, a video pays 10000 once and
// starts the cooldown again, the timer counts only online and is stored only then, one cooldown
// object lives per run, and a component that goes takes its registrations with it.

#include "platform/ads/rewarded_video.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/http/loopback_suite.hpp"
#include "tests/support/online_game.hpp"
#include "video/nexa_ads_timer.hpp"
#include "video/rewardedvideo.hpp"

namespace qb::test {
namespace {

constexpr const char* kButton = "Canvas/Button_WatchVideo";

class RewardedVideoTest : public LoopbackSuite {
 protected:
  static OnlineFixture online() {
    OnlineFixture o;
    o.probe = server->url("/body");
    return o;
  }
  static OnlineFixture offline() {
    OnlineFixture o;
    o.probe = "http://127.0.0.1:1/";  // nothing listens there
    return o;
  }
};

struct Game : OnlineGame {
  explicit Game(const OnlineFixture& o) : OnlineGame("reward", o, {2027, 1, 5, 9, 0, 0}) {}
  nexaAdsTimer& cooldown() {
    nexaAdsTimer* t = nexaAdsTimer::instanceOf(runtime());
    EXPECT_NE(t, nullptr);
    return *t;
  }
  Button& button() { return *at<Button>(kButton); }
  bool online() {
    return framesUntil([&] { return cooldown().internet; });
  }
  bool offerOn() { return button().interactable && button().animationPlaying; }
  void secondsOfPlay(float s) { frames(static_cast<int>(s * 30)); }
};

TEST_F(RewardedVideoTest, AVideoPaysOnceAndTheCooldownStartsAgain) {
  Game g(online());
  g.store().setInt("Money", 2500);
  g.start();
  g.frames(1);
  EXPECT_FALSE(g.offerOn()) << "off until the probe has answered";
  ASSERT_TRUE(g.online());
  g.frames(1);
  EXPECT_FLOAT_EQ(g.cooldown().timer, 31) << "no stored timer: 31";
  EXPECT_TRUE(g.offerOn());
  ASSERT_TRUE(
      g.framesUntil([&] { return g.logged("HandleRewardBasedVideoLoaded event received"); }));

  g.button().click();
  ASSERT_TRUE(g.framesUntil([&] {
    return g.count("HandleRewardBasedVideoLoaded event received") == 2;
  })) << "the closed video asks for the next one";
  EXPECT_EQ(g.store().getInt("Money"), 12500);
  EXPECT_EQ(g.count("HandleRewardBasedVideoOpened event received"), 1);
  EXPECT_EQ(g.count("HandleRewardBasedVideoStarted event received"), 1);
  EXPECT_FALSE(g.button().interactable) << "the cooldown started again";

  g.secondsOfPlay(29);
  EXPECT_FALSE(g.offerOn());
  EXPECT_LT(g.cooldown().timer, 30);
  g.secondsOfPlay(2);
  EXPECT_TRUE(g.offerOn());
  const float held = g.cooldown().timer;
  g.secondsOfPlay(5);
  EXPECT_FLOAT_EQ(g.cooldown().timer, held) << "an offered video stops the count in the garage";
  EXPECT_EQ(g.store().getInt("Money"), 12500) << "nothing more without another video";

  g.button().click();
  ASSERT_TRUE(
      g.framesUntil([&] { return g.count("HandleRewardBasedVideoLoaded event received") == 3; }));
  EXPECT_EQ(g.store().getInt("Money"), 22500);
}

TEST_F(RewardedVideoTest, TimerCountsInDrivesAndTheNextGarageTurnsTheButtonOn) {
  Game g(online());
  g.store().setFloat("NexaAdsTimer", 12.5f);
  g.start();
  ASSERT_TRUE(g.online());
  EXPECT_FALSE(g.offerOn());
  g.start("DriftArena");
  g.secondsOfPlay(19);
  EXPECT_GT(g.cooldown().timer, 30);
  g.start("Garage");
  EXPECT_TRUE(g.offerOn()) << "turned on at the garage load";

  // Exactly 30 at a garage load: on at once, and the count stops there.
  g.start("DriftArena");
  g.cooldown().timer = 30;
  g.start("Garage");
  g.secondsOfPlay(3);
  EXPECT_TRUE(g.offerOn());
  EXPECT_FLOAT_EQ(g.cooldown().timer, 30);

  g.restart();
  EXPECT_FLOAT_EQ(g.store().getFloat("NexaAdsTimer", -1), 30) << "stored at quit while online";
}

TEST_F(RewardedVideoTest, OfflineTheButtonStaysOffAndNothingIsStored) {
  Game g(offline());
  g.store().setFloat("NexaAdsTimer", 12.5f);
  g.start();
  g.framesFor(1.5);
  EXPECT_FALSE(g.cooldown().internet);
  g.secondsOfPlay(40);
  EXPECT_FALSE(g.offerOn());
  EXPECT_FLOAT_EQ(g.cooldown().timer, 12.5f) << "no count offline";
  g.cooldown().timer = 99;
  g.restart();
  EXPECT_FLOAT_EQ(g.store().getFloat("NexaAdsTimer", -1), 12.5f);
}

TEST_F(RewardedVideoTest, OneCooldownObjectPerRunAcrossLoads) {
  Game g(online());
  g.start();
  ASSERT_TRUE(g.online());
  for (const char* scene : {"DriftArena", "Garage", "City", "Garage"}) {
    SCOPED_TRACE(scene);
    g.start(scene);
    g.frames(2);
    EXPECT_EQ(g.runtime().live<nexaAdsTimer>().size(), 1u);
    EXPECT_TRUE(g.cooldown().internet) << "the first one, probe and all";
  }
}

TEST_F(RewardedVideoTest, RegistrationsGoWithTheirComponent) {
  Game g(online());
  g.start();
  g.frames(2);
  RewardedVideo& video = rewardedVideo(g.runtime());
  EXPECT_EQ(video.registrations(), 1u);
  for (int i = 0; i < 4; ++i) {
    g.start(i % 2 ? "Garage" : "DriftArena");
    g.frames(2);
    EXPECT_EQ(video.registrations(), 1u);
  }
  // A video that is rewarded after the scene that showed it went pays once, to the new scene's
  // component; the old one is not called.
  ASSERT_TRUE(g.online());
  g.store().setInt("Money", 0);
  ASSERT_TRUE(g.framesUntil([&] { return video.isLoaded(); }));
  video.show();
  g.frames(1);
  g.start("DriftArena");
  ASSERT_TRUE(g.framesUntil([&] { return g.logged("HandleRewardBasedVideoStarted"); }));
  ASSERT_TRUE(g.framesUntil([&] { return g.store().getInt("Money") != 0; }));
  g.frames(30);
  EXPECT_EQ(g.store().getInt("Money"), 10000);
}

TEST_F(RewardedVideoTest, FailedLoadIsLoggedAndNotRetried) {
  OnlineFixture o = online();
  o.failLoads = true;
  Game g(o);
  g.start();
  ASSERT_TRUE(g.framesUntil([&] { return g.logged("HandleRewardBasedVideoFailedToLoad"); }));
  g.framesFor(1);
  EXPECT_EQ(g.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
  g.button().interactable = true;
  g.button().click();
  g.frames(60);
  EXPECT_EQ(g.store().getInt("Money"), 0) << "nothing is paid without a rewarded event";
}

}  // namespace
}  // namespace qb::test
