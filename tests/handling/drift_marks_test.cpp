// The drift arenas driven for a whole run by the drift autopilot and by the two keyboard driver
// models: a casual player holds slides of 4 s or more at the median and scores at least half of
// the autopilot's points, a skilled one at least 80 % of them; every run repeats exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/headless/headless_runner.hpp"

namespace qb {
namespace {

constexpr double kRunSeconds = 104;  // the countdown and the results

struct ArenaRun {
  std::vector<std::string> scoring;  // every drift line and the closing total
  std::vector<float> slides;         // s, each drift's length
  int points = 0;

  float medianSlide() const {
    if (slides.empty()) return 0;
    std::vector<float> s = slides;
    std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
    return s[s.size() / 2];
  }
};

ArenaRun runArena(const std::string& scene, const std::string& driver) {
  RecordingDisplay display;
  std::vector<std::string> log;
  SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = scene;
  config.autopilot = driver;
  config.logSink = [&log](std::string_view line) { log.emplace_back(line); };
  GameSession session(config, display);
  EXPECT_FALSE(session.start());
  HeadlessRunner runner(session.runtime(), 30);
  const ScriptVerbs noVerbs;
  EXPECT_FALSE(runner.run(nullptr, kRunSeconds, noVerbs));
  ArenaRun run;
  const std::regex drift(R"(^drift \+\d+(?: x\d)? in ([0-9.]+) s$)");
  const std::regex total(R"(^time up: total (\d+) points)");
  bool over = false;
  for (const std::string& line : log) {
    std::smatch m;
    if (!over && std::regex_match(line, m, drift)) {
      run.slides.push_back(std::stof(m[1]));
      run.scoring.push_back(line);
    } else if (std::regex_search(line, m, total)) {
      run.points = std::stoi(m[1]);
      run.scoring.push_back(line);
      over = true;
    }
  }
  return run;
}

TEST(DriftMarks, KeyboardDriversHoldSlidesAndScoreAgainstTheAutopilot) {
  for (const char* arena : {"DriftArena", "DriftArena1", "DriftArena2"}) {
    SCOPED_TRACE(arena);
    const ArenaRun pilot = runArena(arena, "drift");
    const ArenaRun casual = runArena(arena, "keys-casual");
    const ArenaRun skilled = runArena(arena, "keys-skilled");
    ASSERT_GT(pilot.points, 0) << "the autopilot scored";
    const float casualShare = static_cast<float>(casual.points) / pilot.points;
    const float skilledShare = static_cast<float>(skilled.points) / pilot.points;
    std::printf(
        "%-12s autopilot %5d (median slide %.1f s)  keys-casual %5d = %3.0f %% (%.1f s)  "
        "keys-skilled %5d = %3.0f %% (%.1f s)\n",
        arena, pilot.points, pilot.medianSlide(), casual.points, 100 * casualShare,
        casual.medianSlide(), skilled.points, 100 * skilledShare, skilled.medianSlide());
    EXPECT_GE(casual.medianSlide(), 4.0f) << "a casual player's slides last";
    EXPECT_GE(casualShare, 0.5f) << "a casual player scores half the autopilot's points";
    EXPECT_GE(skilledShare, 0.8f) << "a skilled player scores 80 % of them";
  }
}

TEST(DriftMarks, AKeyboardRunRepeatsExactly) {
  const ArenaRun first = runArena("DriftArena2", "keys-casual");
  const ArenaRun again = runArena("DriftArena2", "keys-casual");
  ASSERT_FALSE(first.scoring.empty());
  EXPECT_EQ(first.scoring, again.scoring);
}

}  // namespace
}  // namespace qb
