// Headless demos of the daily reward and a rewarded video, played by the built program with a
// script: the fixture garage with the shipped reward prefabs, the clock moved by `clock` lines
// between garage visits, and the saved state read back with `state dump`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/e2e/run_game.hpp"
#include "tests/http/loopback_server.hpp"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class RewardDemo : public ::testing::Test {
 protected:
  fs::path dir =
      fs::temp_directory_path() / ("qb_reward_demo_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QB_TEST_FIXTURES_DIR) / "reward", dir / "scenes",
             fs::copy_options::recursive);
    const fs::path shipped = QB_SOURCE_SCENES_DIR;
    fs::copy(shipped / "prefabs", dir / "scenes" / "prefabs", fs::copy_options::recursive);
    fs::copy(shipped / "texts", dir / "scenes" / "texts", fs::copy_options::recursive);
    fs::create_directories(dir / "assets" / "settings");
    settings("http://127.0.0.1:1/");
  }
  void TearDown() override { fs::remove_all(dir); }
  void settings(const std::string& probe) {
    nlohmann::json j;
    j["addresses"] = {{"connectivityProbe", probe}};
    j["ads"] = {{"applicationId", "demo"},
                {"rewardedAdUnitId", "demo"},
                {"localNetwork", {{"loadDelaySeconds", 0.2}, {"videoSeconds", 1.0}}}};
    std::ofstream(dir / "assets" / "settings" / "online.json") << j.dump();
  }
  fs::path script(const std::string& text) {
    std::ofstream(dir / "script.txt") << text;
    return dir / "script.txt";
  }
  std::string common() {
    return "--headless --scenes " + (dir / "scenes").string() + " --data-dir " +
           (dir / "data").string();
  }
  std::string dump() {
    Outcome r = game("state dump --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
};

std::string intKey(const std::string& key, int value) {
  return R"({"key":")" + key + R"(","kind":"int","value":)" + std::to_string(value) + "}";
}

TEST_F(RewardDemo, StreakDayByDayWithAMissedDayAndTheClockSetBack) {
  const std::string day = "click Canvas/DailyReward/DailyRewardPanel/Day";
  // A visit to the garage: out to the arena and back, which loads the garage again.
  const std::string revisit = "click Canvas/ToArena\nwait 0.2\nclick HUD/Back\nwait 0.2\n";
  const fs::path s = script("wait 0.2\n" + day + "1\n" +             // day 1: 500
                            "clock +1d\n" + revisit + day + "2\n" +  // day 2: 1000
                            "clock +1d\n" + revisit + day + "3\n" +  // day 3: 1500
                            "clock +2d\n" + revisit + day + "1\n" +  // missed: day 1 again
                            "clock +1d\n" + revisit + day + "2\n" +  // 1000
                            "clock -1d\n" + revisit + day + "1\n" +  // set back: day 1
                            "quit\n");
  Outcome r = game(common() + " --clock 2027-01-05T09:00:00 --script " + s.string());
  ASSERT_EQ(r.status, 0) << r.out;
  // Each garage load logs the last reward's day as it read it back.
  EXPECT_THAT(r.out, HasSubstr("daysCounter1/1/01, 12:00:00\u202fAM")) << "none yet";
  EXPECT_THAT(r.out, HasSubstr("daysCounter1/7/27, 12:00:00\u202fAM")) << "before the missed day";
  const std::string state = dump();
  EXPECT_THAT(state, HasSubstr(intKey("Money", 500 + 1000 + 1500 + 500 + 1000 + 500)));
  EXPECT_THAT(state, HasSubstr(intKey("NumberOfDays", 1)));
  EXPECT_THAT(state, HasSubstr("January 9, 2027"))
      << "the last reward's day, as the culture writes it";
}

TEST_F(RewardDemo, AVideoPaysTenThousandOnceAndTheCooldownIsStored) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  settings(server.url("/body"));
  // Headless frames run much faster than the clock on the wall: a day of play (the longest
  // wait, about half a second here) gives the loopback probe its turn.
  const fs::path s = script("wait 86400\nclick Canvas/Button_WatchVideo\nwait 5\nquit\n");
  Outcome r = game(common() + " --clock 2027-01-05T09:00:00 --script " + s.string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("HandleRewardBasedVideoOpened event received"));
  float timer = -1;
  int money = -1;
  std::istringstream lines(dump());
  for (std::string line; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["key"] == "NexaAdsTimer") timer = j["value"].get<float>();
    if (j["key"] == "Money") money = j["value"].get<int>();
  }
  EXPECT_EQ(money, 10000);
  // The cooldown started again with the reward and counted the last seconds of play only.
  EXPECT_GE(timer, 0);
  EXPECT_LT(timer, 30);
}

}  // namespace
}  // namespace qb::test
