// One owner of the pause: reasons that stop game time or silence the sound, the pause screen and
// an advert asking it at once, and a drift run that a pause leaves exactly as it was.

#include "platform/engine/pause.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "drive/car_drifting.hpp"
#include "platform/audio/audio.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "tests/drive/drive_host.hpp"

namespace qb::test {
namespace {

struct Drive : DriveHost {
  explicit Drive(const char* scene) {
    load(scene);
    frames(1, 0);
  }
  PauseService& pause() { return pauseService(runtime()); }
  bool silent() { return audioMixer(runtime()).paused; }
  void tapEscape() {
    runtime().input().press(Key::Escape);
    frames(1);
    runtime().input().release(Key::Escape);
  }
};

TEST(PauseService, TimeStandsStillWhileAnyReasonAsksAndSoundFollowsItsOwn) {
  using R = PauseReason;
  struct Case {
    std::vector<R> on;
    float timeScale;
    bool silent;
  } cases[] = {
      {{}, 1, false},
      {{R::Menu}, 0, false},  // the music plays on under the pause screen
      {{R::Advert}, 0, true},
      {{R::Dialog}, 0, false},
      {{R::SoundOff}, 1, true},
      {{R::Menu, R::Advert}, 0, true},
      {{R::Dialog, R::SoundOff}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on.size());
    Drive d("Garage");  // no pause screen that asks for its own reason
    for (R r : c.on) d.pause().set(r, true);
    d.frames(3);
    EXPECT_EQ(d.runtime().timeScale(), c.timeScale);
    EXPECT_EQ(d.pause().paused(), c.timeScale == 0);
    EXPECT_EQ(d.silent(), c.silent);
    for (R r : c.on) d.pause().set(r, false);
    EXPECT_EQ(d.runtime().timeScale(), 1);
    EXPECT_FALSE(d.silent());
  }
}

TEST(PauseService, AnAdvertKeepsTheGameStillWhateverThePauseScreenDoes) {
  Drive d("DriftArena");
  CarDrifting& scorer = d.scorer();
  d.tapEscape();  // the pause screen
  d.pause().set(PauseReason::Advert, true);
  d.tapEscape();  // the player leaves the pause screen while the advert still plays
  const float timeLeft = scorer.time;
  d.frames(10);
  EXPECT_FALSE(d.shown("PauseCanvas"));
  EXPECT_EQ(d.runtime().timeScale(), 0);
  EXPECT_FLOAT_EQ(scorer.time, timeLeft);
  EXPECT_TRUE(d.silent());

  d.pause().set(PauseReason::Advert, false);
  d.frames(1);
  EXPECT_EQ(d.runtime().timeScale(), 1);
  EXPECT_FALSE(d.silent());
  d.frames(1);
  EXPECT_LT(scorer.time, timeLeft);
}

TEST(PauseService, APauseScreenThatGoesAwayTakesItsPauseWithIt) {
  Drive d("DriftArena");
  d.tapEscape();
  ASSERT_EQ(d.runtime().timeScale(), 0);
  d.runtime().loadScene("Garage");  // not through the pause screen's own buttons
  d.frames(2);
  EXPECT_EQ(d.runtime().sceneName(), "Garage");
  EXPECT_EQ(d.runtime().timeScale(), 1);
}

// A whole drift run in the shipped arena with the drift autopilot; `pauseFrames` frames of pause
// in the middle of a drift that has passed the 300 points of the frame bonus.
std::vector<std::string> driftRun(int pauseFrames) {
  RecordingDisplay display;
  std::vector<std::string> lines;
  SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = "DriftArena";
  config.driftAutopilot = true;
  config.logSink = [&](std::string_view line) {
    if (line.find("drift") != std::string_view::npos || line.find("time up") == 0)
      lines.emplace_back(line);
  };
  GameSession session(config, display);
  EXPECT_FALSE(session.start());
  Runtime& rt = session.runtime();
  const float dt = 1.0f / 30;
  rt.step(dt);
  const CarDrifting* scorer = playerCarController(rt)->object().getComponent<CarDrifting>();
  EXPECT_NE(scorer, nullptr);
  int running = 1;
  auto step = [&] {
    rt.step(dt);
    ++running;
  };
  while (running < 30 * 20 || scorer->currentDriftPoint < 400) step();
  if (pauseFrames > 0) {
    rt.input().press(Key::Escape);
    step();  // the pause begins with the next frame
    rt.input().release(Key::Escape);
    for (int i = 1; i < pauseFrames; ++i) rt.step(dt);
    EXPECT_EQ(rt.timeScale(), 0);
    rt.input().press(Key::Escape);
    rt.step(dt);  // still paused; game time runs again from the next frame
    rt.input().release(Key::Escape);
    EXPECT_EQ(rt.timeScale(), 1);
  }
  while (running < 30 * 104) step();
  return lines;
}

TEST(PauseService, APauseInTheMiddleOfADriftChangesNothingOfTheRun) {
  const std::vector<std::string> straight = driftRun(0);
  ASSERT_GE(straight.size(), 3u);
  EXPECT_EQ(straight.back().rfind("time up", 0), 0u) << straight.back();
  EXPECT_EQ(driftRun(90), straight);
}

}  // namespace
}  // namespace qb::test
