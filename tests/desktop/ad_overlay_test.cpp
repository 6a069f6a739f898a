// A rewarded video in the window: a full-screen panel over the paused arena with its countdown,
// and its close button ends the video and lets the game run again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "app/desktop_game.hpp"
#include "app/game_session.hpp"
#include "platform/ads/rewarded_video.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"
#include "tests/desktop/window_fixture.hpp"

namespace qb {
namespace {

using test::pushLeftButton;

class AdOverlayTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.scene = "DriftArena";
    config.windowed = true;
  }

  // Pixels of the picture's band of rows [y0, y1) brighter than a dim panel.
  std::size_t brightPixels(int y0, int y1) const {
    const auto shot = test::readPng(*options.screenshot);
    if (!shot) return 0;
    const auto bright = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 3 * 60; };
    return shot->count(
        {0, static_cast<float>(y0), static_cast<float>(shot->width), static_cast<float>(y1 - y0)},
        bright);
  }

  // Loads a video at once and shows it as soon as it has loaded.
  void showWhenLoaded(Runtime& runtime) {
    RewardedVideo& v = rewardedVideo(runtime);
    if (phase == 0) {
      v.initialize("test-app");
      v.load(AdRequest{}, "test-unit");
      phase = 1;
    } else if (phase == 1 && v.isLoaded()) {
      v.show();
      phase = 2;
    }
  }

  int phase = 0;
};

TEST_F(AdOverlayTest, CoversTheGameWhileItPlays) {
  options.screenshotAfter = 3;
  bool pausedAtShot = false;
  options.beforeFrame = [&](Runtime& runtime, double t) {
    showWhenLoaded(runtime);
    if (t > 2.9) pausedAtShot = pauseService(runtime).active(PauseReason::Advert);
  };
  ASSERT_EQ(runDesktop(config, options), 0);
  EXPECT_EQ(phase, 2);
  EXPECT_TRUE(pausedAtShot);
  // Below the panel's text and buttons, the lit arena is hidden under the dark panel.
  EXPECT_LT(brightPixels(450, 700), 1280u * 250u / 100u);
}

TEST_F(AdOverlayTest, TheCloseButtonEndsTheVideoAndTheGameRunsAgain) {
  options.screenshotAfter = 4;
  bool pausedBefore = false, runningAfter = false;
  int clicks = 0;
  options.beforeFrame = [&](Runtime& runtime, double t) {
    showWhenLoaded(runtime);
    if (phase != 2) return;
    if (clicks == 0 && t > 2.0) {
      pausedBefore = pauseService(runtime).active(PauseReason::Advert);
      // The close button: 120 x 40 window pixels, 16 from the top-right corner.
      SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), options.width - 16 - 60, 16 + 20);
      ++clicks;
    } else if (clicks == 1 && t > 2.2) {
      // A click within one frame: the game's widgets under the panel see no press.
      pushLeftButton(SDL_MOUSEBUTTONDOWN);
      pushLeftButton(SDL_MOUSEBUTTONUP);
      clicks = 3;
    } else if (clicks == 3 && t > 3.5) {
      runningAfter = !pauseService(runtime).active(PauseReason::Advert) &&
                     runtime.timeScale() > 0 && !rewardedVideo(runtime).playback().playing;
      ++clicks;
    }
  };
  ASSERT_EQ(runDesktop(config, options), 0);
  EXPECT_EQ(clicks, 4);
  EXPECT_TRUE(pausedBefore);
  EXPECT_TRUE(runningAfter) << "the close button did not end the video";
}

}  // namespace
}  // namespace qb
