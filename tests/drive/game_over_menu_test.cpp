// The results screen: driving controls during the run, the results once the car has slowed down
// after it, and the high score.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/drive/drive_host.hpp"

namespace qb::test {
namespace {

struct Results : DriveHost {
  Results() {
    load("DriftArena2");
    frames(1, 0);
  }
  void endRun(float total) {
    scorer().totalDriftPoint = total;
    scorer().time = 0.1f;
    frames(1);
    ASSERT_TRUE(scorer().isGameOver);
  }
};

TEST(GameOverMenu, DrivingControlsDuringTheRunEvenIfSomethingHidThem) {
  Results r;
  EXPECT_FALSE(r.shown("ResetButton"));
  EXPECT_FALSE(r.shown("Results"));
  EXPECT_TRUE(r.shown("Vdxs"));
  r.object("VDX/Pedals")->setActive(false);
  r.frames(1);
  EXPECT_TRUE(r.shown("VDX/Pedals"));
  EXPECT_FALSE(r.shown("Results"));
}

TEST(GameOverMenu, ResultsWaitForTheCarToSlowDownAndThenStay) {
  Results r;
  r.controller().overrideSpeedKmh(60);
  r.endRun(500.2f);
  r.frames(1);
  EXPECT_FALSE(r.shown("VDX/Pedals"));
  EXPECT_FALSE(r.shown("Vdxs"));
  EXPECT_FALSE(r.shown("Results"));
  EXPECT_EQ(r.label("Results/TotalScore").text, "501");
  EXPECT_EQ(r.label("Results/EarnedMoney").text, "126");

  r.controller().overrideSpeedKmh(2);
  r.frames(1);
  EXPECT_TRUE(r.shown("Results"));
  r.controller().overrideSpeedKmh(80);
  r.frames(2);
  EXPECT_TRUE(r.shown("Results"));
}

TEST(GameOverMenu, HighScoreIsRaisedOnlyWhenBeaten) {
  struct Case {
    std::optional<int> stored;
    float total;
    int expected;
  } cases[] = {
      {500, 500.2f, 501},         {501, 500.5f, 501},
      {501, 501.0f, 501},         {std::nullopt, 0.4f, 1},  // fresh profile
      {std::nullopt, 1234, 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Results r;
    if (c.stored) r.store().setInt("HighScore", *c.stored);
    r.controller().overrideSpeedKmh(0);
    r.endRun(c.total);
    r.frames(1);
    EXPECT_EQ(r.store().getInt("HighScore"), c.expected);
    EXPECT_EQ(r.label("Results/HighScore").text, std::to_string(c.expected));
    EXPECT_TRUE(r.shown("Results"));
  }
}

TEST(GameOverMenu, ResultsShowWhatTheRunPaidWhicheverWayThePlayerLeaves) {
  // The run ends in a slide of 101 points on top of 1000 and the slide goes on for three seconds.
  // Score, money and high score all count that drift and nothing after it; the money shown is
  // what reached "Money", and leaving adds nothing to it.
  struct Way {
    const char* component;
    const char* op;
  } ways[] = {{"para", "ReturnMenu"},
              {"para", "Restart"},
              {"PauseMenu", "ReturnMenu"},
              {"PauseMenu", "Restart"}};
  for (const Way& w : ways) {
    SCOPED_TRACE(std::string(w.component) + "." + w.op);
    Results r;
    r.store().setInt("Money", 0);
    r.controller().overrideSpeedKmh(0);
    r.controller().overrideDrifting(true);
    r.scorer().currentDriftPoint = 101;
    r.endRun(1000);
    r.frames(12);
    EXPECT_TRUE(r.shown("Results"));
    EXPECT_EQ(r.label("Results/TotalScore").text, "1101");
    EXPECT_EQ(r.label("Results/EarnedMoney").text, "276");
    EXPECT_EQ(r.label("Results/HighScore").text, "1101");
    EXPECT_EQ(r.store().getInt("HighScore"), 1101);
    EXPECT_EQ(r.store().getInt("Money"), 276);

    Component* exit = r.object("Scripts")->getComponentByType(w.component);
    ASSERT_NE(exit, nullptr);
    exit->call(w.op);
    r.frames(2);
    EXPECT_EQ(r.store().getInt("Money"), 276);
  }
}

}  // namespace
}  // namespace qb::test
