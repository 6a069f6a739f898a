// A rewarded video in the window: a full-screen panel over the paused arena with its countdown,
// and its close button ends the video and lets the game run again.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_game.hpp"
#include "app/game_session.hpp"
#include "platform/ads/rewarded_video.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {
namespace {

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    dir = std::filesystem::temp_directory_path() /
          ("qb_ad_overlay_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.scene = "DriftArena";
    config.windowed = true;
    config.logSink = [this](std::string_view line) { log.emplace_back(line); };
    options.dataDir = dir;
    options.assetsDir = dir / "assets";
    options.screenshot = dir / "shot.png";
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // Pixels of the picture's band of rows [y0, y1) brighter than a dim panel.
  std::size_t brightPixels(int y0, int y1) const {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(options.screenshot->string().c_str(), &w, &h, &n, 3);
    if (!data) return 0;
    std::size_t bright = 0;
    for (int y = y0; y < std::min(y1, h); ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = data + (static_cast<std::size_t>(y) * w + x) * 3;
        if (p[0] + p[1] + p[2] > 3 * 60) ++bright;
      }
    stbi_image_free(data);
    return bright;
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

  std::filesystem::path dir;
  SessionConfig config;
  DesktopOptions options;
  std::vector<std::string> log;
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
  auto button = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
  };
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
      button(SDL_MOUSEBUTTONDOWN);
      button(SDL_MOUSEBUTTONUP);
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
