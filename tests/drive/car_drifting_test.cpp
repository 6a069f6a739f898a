// The drift scorer: ticks while sliding, the bonus and badges, collisions, the countdown and the
// end of the run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drive/drive_host.hpp"

namespace qb::test {
namespace {

struct Arena : DriveHost {
  explicit Arena(const char* scene = "DriftArena") {
    load(scene);
    frames(1, 0);  // start steps, no game time yet
  }
  void slide(bool on) { controller().overrideDrifting(on); }
  // The badge left shown, "" for none.
  std::string badge() {
    std::string shownBadge;
    for (const char* b : {"x2", "x3", "x4", "x5"})
      if (shown(std::string("Hud/") + b)) shownBadge += b;
    return shownBadge;
  }
};

TEST(CarDrifting, StartShowsTheLabelsHidesTheBadgesAndSetsDriftHandling) {
  Arena a;
  EXPECT_EQ(a.settings().behaviour, HandlingBehaviour::Drift);
  EXPECT_EQ(a.badge(), "");
  EXPECT_FALSE(a.scorer().isGameOver);
  EXPECT_FLOAT_EQ(a.scorer().time, 100);
}

TEST(CarDrifting, TicksAccumulateFromEverySeriesOfTheSlide) {
  // Each frame of sliding starts its own series: first tick 0.1 s later, then every second. With
  // 0.25 s frames the series of frame k ticks in frames k+1, k+5, ...; the frame the slide stops
  // cancels them before they run.
  struct Case {
    int slidingFrames;
    float total;
  } cases[] = {{1, 0}, {2, 1.25f}, {5, 5.0f}, {6, 7.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slidingFrames);
    Arena a;
    a.slide(true);
    a.frames(c.slidingFrames);
    a.slide(false);
    a.frames(3);
    EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, c.total);
    EXPECT_FLOAT_EQ(a.scorer().currentDriftPoint, 0);
    EXPECT_FALSE(a.shown("Hud/CurrentPoint_Text"));
  }
}

TEST(CarDrifting, ASlideShorterThanATenthOfASecondScoresNothing) {
  Arena a;
  a.slide(true);
  a.frames(2, 1.0f / 30);
  a.slide(false);
  a.frames(40, 1.0f / 30);
  EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, 0);
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").text, "Points : 0");
}

TEST(CarDrifting, OneTickIsShownRoundedUp) {
  Arena a;
  a.slide(true);
  a.frames(2);  // the first tick comes after the second frame's step
  EXPECT_FLOAT_EQ(a.scorer().currentDriftPoint, 1.25f);
  a.frames(1);
  EXPECT_TRUE(a.shown("Hud/CurrentPoint_Text"));
  EXPECT_EQ(a.label("Hud/CurrentPoint_Text").text, "+2");
  a.slide(false);
  a.frames(1);
  EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, 2.5f);
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").text, "Points : 3");
  EXPECT_FALSE(a.shown("Hud/CurrentPoint_Text"));
}

TEST(CarDrifting, BonusFromThreeHundredAndTheBadgeOfTheDriftInProgress) {
  // One frame of sliding (no tick yet); the thresholds see the value after the bonus.
  struct Case {
    float before;
    float after;
    const char* badge;
  } cases[] = {
      {0, 0, ""},         {299, 299, ""},     {300, 304, "x2"},   {796, 800, "x3"},
      {1996, 2000, "x4"}, {2000, 2004, "x4"}, {3996, 4000, "x5"}, {4000, 4004, "x5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Arena a;
    a.slide(true);
    a.scorer().currentDriftPoint = c.before;
    a.frames(1);
    EXPECT_FLOAT_EQ(a.scorer().currentDriftPoint, c.after);
    EXPECT_EQ(a.badge(), c.badge);
  }
}

TEST(CarDrifting, CollisionWipesTheDriftInProgressButKeepsItsBadgeAndTheTotal) {
  Arena a;
  a.scorer().totalDriftPoint = 50;
  a.slide(true);
  a.scorer().currentDriftPoint = 900;
  a.frames(1);
  ASSERT_EQ(a.badge(), "x3");

  a.scorer().onCollision(Collision{});
  EXPECT_FLOAT_EQ(a.scorer().currentDriftPoint, 0);
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").color, Color::red());
  a.frames(4);  // the slide goes on and gains again from 0
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").color, Color::white());
  EXPECT_GT(a.scorer().currentDriftPoint, 0);
  EXPECT_LT(a.scorer().currentDriftPoint, 300);
  EXPECT_EQ(a.badge(), "x3");
  EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, 50);

  a.slide(false);
  a.frames(1);
  EXPECT_EQ(a.badge(), "");
}

TEST(CarDrifting, CountdownLabelRoundsHalvesToEvenAndTurnsRedAtFiveSeconds) {
  struct Case {
    float timeBefore;  // one 0.25 s frame later
    const char* text;
    bool red;
  } cases[] = {
      {5.5f, "Time: 5", false},  // 5.25
      {5.25f, "Time: 5", true},  // 5.0
      {2.75f, "Time: 2", true},  // 2.5
      {3.75f, "Time: 4", true},  // 3.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeBefore);
    Arena a;
    a.scorer().time = c.timeBefore;
    a.frames(1);
    EXPECT_EQ(a.label("Hud/TimeLeft_Text").text, c.text);
    EXPECT_EQ(a.label("Hud/TimeLeft_Text").color == Color::red(), c.red);
  }
}

TEST(CarDrifting, CountdownStaysRedAndStopsAtZero) {
  for (float frame : {0.25f, 0.4f}) {  // the last frame ends on zero, or overshoots it
    SCOPED_TRACE(frame);
    Arena a;
    a.scorer().time = 0.25f;
    a.frames(1, frame);
    ASSERT_TRUE(a.scorer().isGameOver);
    EXPECT_EQ(a.label("Hud/TimeLeft_Text").text, "Time: 0");
    a.frames(12);  // three seconds after the end
    EXPECT_EQ(a.label("Hud/TimeLeft_Text").text, "Time: 0");
    EXPECT_FLOAT_EQ(a.scorer().time, 0);
    EXPECT_EQ(a.label("Hud/TimeLeft_Text").color, Color::red());
    EXPECT_TRUE(a.scorer().isGameOver);
  }
}

TEST(CarDrifting, RunEndingDuringASlidePaysForThatDriftAndNothingAfter) {
  Arena a;
  a.scorer().totalDriftPoint = 1000;
  a.scorer().time = 0.3f;
  a.slide(true);
  a.scorer().currentDriftPoint = 100;
  a.frames(2);  // the run ends in the second frame
  ASSERT_TRUE(a.scorer().isGameOver);
  EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, 1100);
  EXPECT_EQ(a.store().getInt("Money"), 275);
  EXPECT_EQ(a.scorer().earnedMoney, 275);
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").text, "Points : 1100");
  EXPECT_FALSE(a.shown("Hud/CurrentPoint_Text"));
  EXPECT_EQ(a.badge(), "");
  EXPECT_TRUE(a.controller().customisationMode());
  EXPECT_FALSE(a.controller().canControl);

  // The slide goes on after the end, then another one: neither adds to the run.
  a.frames(8);
  a.slide(false);
  a.frames(2);
  a.slide(true);
  a.frames(8);
  EXPECT_FLOAT_EQ(a.scorer().totalDriftPoint, 1100);
  EXPECT_FLOAT_EQ(a.scorer().currentDriftPoint, 0);
  EXPECT_EQ(a.scorer().earnedMoney, 275);
  EXPECT_EQ(a.store().getInt("Money"), 275);
  EXPECT_EQ(a.label("Hud/TotalPoint_Text").text, "Points : 1100");
}

TEST(CarDrifting, EndOfTheRunCreditsAQuarterOfTheTotalRoundedUp) {
  struct Case {
    float total;
    int moneyBefore;
    int moneyAfter;
  } cases[] = {
      {1001, 0, 251},
      {1000, 40, 290},
      {0.5f, 0, 1},
      {0, 7, 7},
      {4000, 2147483000, 2147483647},  // saturates instead of wrapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Arena a;
    a.store().setInt("Money", c.moneyBefore);
    a.scorer().totalDriftPoint = c.total;
    a.scorer().time = 0.1f;
    a.frames(3);
    EXPECT_EQ(a.store().getInt("Money"), c.moneyAfter);
  }
}

TEST(CarDrifting, FallenCarIsPutBackBeforeAndAfterTheEnd) {
  for (bool over : {false, true}) {
    SCOPED_TRACE(over ? "after the end" : "during the run");
    Arena a;
    if (over) {
      a.scorer().time = 0.1f;
      a.frames(1);
      ASSERT_TRUE(a.scorer().isGameOver);
    }
    a.car().setPosition({10, -30, 10});
    a.frames(1);
    const Vec3 p = a.car().position();
    EXPECT_FLOAT_EQ(p.x, -33);
    EXPECT_FLOAT_EQ(p.y, 0.08f);
    EXPECT_FLOAT_EQ(p.z, -47);
  }
}

}  // namespace
}  // namespace qb::test
