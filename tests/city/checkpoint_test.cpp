// Checkpoint runs: the chain of "CheckPoints" children, one shown at a time, each entry paying 300;
// and the arrow signs that hide near the car in a run or turn towards their camera otherwise.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "city/bonus_earner.hpp"
#include "city/checkpoint_system.hpp"
#include "city/look_at_target.hpp"
#include "tests/city/city_host.hpp"

namespace qb::test {
namespace {

constexpr Vec3 kCheckPoint[] = {{0, 0, 40}, {40, 0, 40}, {80, 0, 40}};
constexpr Vec3 kLooseCheckPoint{-80, 0, 40};
constexpr Vec3 kCoin1{-40, 0, 0};
constexpr Vec3 kOpenRoad{0, 0, -100};

TEST(CheckpointRun, AChainOfThreeShowsEachInTurnAndPays300PerCheckpoint) {
  TempDir dir;
  {
    CityHost h(dir / "store.db");
    h.store->setInt("CheckPointMode", 1);
    h.store->setInt("Money", 1000);
    h.load("City");
    EXPECT_TRUE(h.shown("CheckPoints/CP0"));
    EXPECT_FALSE(h.shown("CheckPoints/CP1"));
    EXPECT_FALSE(h.shown("CheckPoints/CP2"));

    // Contacts with checkpoints 0, 1, 2, 0 show 1, 2, 0, 1 in turn.
    const struct Step {
      int enter;
      int shownAfter;
    } steps[] = {{0, 1}, {1, 2}, {2, 0}, {0, 1}};
    int money = 1000;
    for (const Step& s : steps) {
      SCOPED_TRACE("enter " + std::to_string(s.enter));
      h.driveTo(kCheckPoint[s.enter]);
      money += 300;
      EXPECT_EQ(h.money(), money);
      EXPECT_EQ(h.bonusText().text, "+300");
      EXPECT_TRUE(h.bonusText().object().activeSelf());
      EXPECT_EQ(h.at<checkpointSystem>("Car0").currentPoint, s.shownAfter);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.shown("CheckPoints/CP" + std::to_string(i)), i == s.shownAfter) << i;
    }

    // A hidden checkpoint cannot be touched; a volume of the same tag outside the chain pays as a
    // checkpoint but does not move the chain on.
    h.driveTo(kCheckPoint[0]);
    EXPECT_EQ(h.money(), money);
    h.driveTo(kLooseCheckPoint);
    EXPECT_EQ(h.money(), money + 300);
    EXPECT_EQ(h.at<checkpointSystem>("Car0").currentPoint, 1);
    EXPECT_TRUE(h.shown("CheckPoints/CP1"));
  }
  // A new run starts at the first checkpoint again.
  CityHost h(dir / "store.db");
  h.load("City");
  EXPECT_EQ(h.at<checkpointSystem>("Car0").currentPoint, 0);
  EXPECT_TRUE(h.shown("CheckPoints/CP0"));
  EXPECT_FALSE(h.shown("CheckPoints/CP1"));
  EXPECT_EQ(h.at<checkpointSystem>("Car0").checkPoints.size(), 3u);
}

TEST(CheckpointRun, AChainOfOneStaysShownAndPaysOnEveryEntry) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.store->setInt("CheckPointMode", 1);
  h.load("One Checkpoint");
  for (int entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    h.driveTo({0, 0, 40});
    h.frames(10);  // staying inside is one entry
    EXPECT_EQ(h.money(), 300 * entry);
    EXPECT_TRUE(h.shown("CheckPoints/Only"));
    EXPECT_EQ(h.at<checkpointSystem>("Car0").currentPoint, 0);
    h.driveTo(kOpenRoad);
  }
}

TEST(CheckpointRun, OutsideARunACheckPointPaysNothingAndClearsTheLabelFlag) {
  for (std::optional<int> mode :
       {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2}}) {
    SCOPED_TRACE(mode ? std::to_string(*mode) : "missing");
    TempDir dir;
    CityHost h(dir / "store.db");
    if (mode) h.store->setInt("CheckPointMode", *mode);
    h.load("City");
    EXPECT_FALSE(h.shown("CheckPoints"));
    EXPECT_TRUE(h.at<checkpointSystem>("Car0").checkPoints.empty());
    EXPECT_FALSE(h.at<BonusEarner>("Car0").checkPointMode);

    h.driveTo(kCoin1);
    ASSERT_EQ(h.money(), 500);
    EXPECT_TRUE(h.at<BonusEarner>("Car0").getBonus);
    h.driveTo(kLooseCheckPoint);
    EXPECT_EQ(h.money(), 500);
    EXPECT_FALSE(h.at<BonusEarner>("Car0").getBonus);
    h.driveTo(kCheckPoint[0]);
    EXPECT_EQ(h.money(), 500);
  }
}

// The car held still at the origin and the sign placed at a distance from it.
struct SignCase {
  CityHost& h;
  LookAtTarget& sign() { return h.at<LookAtTarget>("Arrow"); }
  void placeSign(float distance) {
    h.car().setPosition({0, 0, 0});
    h.object("Arrow")->setPosition({0, 0, distance});
  }
};

TEST(LookAtTarget, InARunTheSignHidesForGoodAtThirtyFiveUnitsOrLess) {
  const struct Case {
    float distance;
    bool hidden;
  } cases[] = {{35.0f, true}, {35.01f, false}, {20.0f, true}, {300.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TempDir dir;
    CityHost h(dir / "store.db");
    h.store->setInt("CheckPointMode", 1);
    h.load("City");
    h.holdCarStill();
    SignCase s{h};
    EXPECT_EQ(s.sign().minDistance, 35) << "the configured 500 is replaced when the drive starts";
    s.placeSign(c.distance);
    h.frames(1);
    EXPECT_EQ(h.shown("Arrow"), !c.hidden);
    h.car().setPosition({0, 0, -1000});
    h.frames(2);
    EXPECT_EQ(h.shown("Arrow"), !c.hidden) << "hidden for the rest of the drive";
  }
}

TEST(LookAtTarget, OutsideARunTheSignTurnsTowardsItsCameraWithOneSeriesThatKeepsGoing) {
  TempDir dir;
  CityHost h(dir / "store.db");
  h.load("City");
  h.holdCarStill();
  SignCase s{h};
  s.placeSign(35.01f);
  h.frames(3);
  EXPECT_FALSE(s.sign().isInvoking("LookAtPlayer")) << "not yet near";

  const std::size_t before = h.runtime->scheduler().pending();
  s.placeSign(35.0f);
  h.frames(1);
  EXPECT_TRUE(s.sign().isInvoking("LookAtPlayer"));
  h.frames(30);  // a second near the car
  EXPECT_EQ(h.runtime->scheduler().pending(), before + 1) << "one repeating call however long";
  EXPECT_TRUE(h.shown("Arrow"));
  const Vec3 toCamera = (h.object("SignCamera")->position() - Vec3{0, 0, 35}).normalized();
  EXPECT_NEAR(dot(h.object("Arrow")->forward(), toCamera), 1.0f, 1e-4f);

  // The car leaves; the sign keeps following its camera.
  h.car().setPosition({0, 0, -1000});
  h.object("SignCamera")->setPosition({-100, 20, 35});
  h.frames(4);
  EXPECT_NEAR(dot(h.object("Arrow")->forward(), Vec3{-100, 20, 0}.normalized()), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace qb::test
