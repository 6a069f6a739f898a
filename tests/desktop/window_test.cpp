// The game in a real window (under Xvfb when a display is set): a drift arena driven by the
// autopilot is drawn with its HUD, the loading screen leads to the garage, missing files show
// placeholders and name themselves, and what moves is drawn where it went.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/desktop_game.hpp"
#include "app/game_session.hpp"
#include "platform/desktop/widget_layout.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "tests/desktop/window_fixture.hpp"
#include "tests/store/save_failures.hpp"

namespace qb {
namespace {

using test::pushLeftButton;
using test::readPng;

class DesktopWindowTest : public test::WindowTest {};

TEST_F(DesktopWindowTest, DriftArenaWithTheAutopilotShowsTheArenaAndTheCountdown) {
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = "DriftArena";
  config.driftAutopilot = true;
  options.screenshotAfter = 4;
  // Where the countdown is and what it says when the picture is taken.
  std::optional<PixelRect> countdownRect;
  Color countdownColor;
  std::string countdownText;
  options.beforeFrame = [&](Runtime& runtime, double) {
    GameObject* label = runtime.find("TimeLeft_Text");
    if (!label || !label->getComponent<Label>()) return;
    countdownRect =
        windowRectOf(*label, static_cast<float>(options.width), static_cast<float>(options.height));
    countdownColor = label->getComponent<Label>()->color;
    countdownText = label->getComponent<Label>()->text;
  };
  ASSERT_EQ(runDesktop(config, options), 0);
  ASSERT_TRUE(logHas("desktop: screenshot")) << ::testing::PrintToString(log);

  auto shot = readPng(*options.screenshot);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, options.width);
  ASSERT_EQ(shot->height, options.height);
  // Not a blank frame: sky, walls, floor, car, smoke and HUD give many colours, in the 3D view's
  // middle band too.
  EXPECT_GT(shot->colours({0, 0, 1280, 720}), 40u);
  EXPECT_GT(shot->colours({0, 250, 1280, 200}), 10u);

  // The countdown has counted and its text is drawn in its colour inside its rectangle.
  ASSERT_TRUE(countdownRect);
  EXPECT_NE(countdownText, "Time: 100");
  const auto near = [&](const unsigned char* p) {
    return std::abs(p[0] - countdownColor.r * 255) < 40 &&
           std::abs(p[1] - countdownColor.g * 255) < 40 &&
           std::abs(p[2] - countdownColor.b * 255) < 40;
  };
  const std::size_t inked = shot->count(*countdownRect, near);
  const auto area = static_cast<std::size_t>(countdownRect->w * countdownRect->h);
  EXPECT_GT(inked, area / 50) << "no text in " << countdownRect->x << "," << countdownRect->y;
  EXPECT_LT(inked, area / 2) << "a filled box, not text";
  EXPECT_FALSE(logHas("cannot be read")) << ::testing::PrintToString(log);
}

// While the save is held by another program the arena plays on, with a notice in the corner.
TEST_F(DesktopWindowTest, ANoticeInTheCornerSaysTheGameCannotSave) {
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = "DriftArena";
  config.saveFile = dir / "save" / "save.db";
  options.screenshotAfter = 1;
  test::LockedByAnotherProgram lock;
  std::optional<Store*> store;
  options.beforeFrame = [&](Runtime& runtime, double) {
    if (store) return;
    store = &runtime.store();
    lock.begin(config.saveFile);
    runtime.store().setInt("Money", 1234);
  };
  ASSERT_EQ(runDesktop(config, options), 1) << "the last save at quit failed";
  lock.end();
  EXPECT_TRUE(logHas("cannot save the game to")) << ::testing::PrintToString(log);
  EXPECT_TRUE(logHas("could not be saved at quit")) << ::testing::PrintToString(log);
  auto shot = readPng(*options.screenshot);
  ASSERT_TRUE(shot);
  const auto reddish = [](const unsigned char* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; };
  EXPECT_GT(shot->count({static_cast<float>(shot->width) - 420, 0, 420, 50}, reddish), 500u);
}

// A second game on a save folder shows why it cannot start, touches nothing, and quits.
TEST_F(DesktopWindowTest, ASecondGameOnTheSaveFolderShowsWhyAndQuits) {
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.saveFile = dir / "save" / "save.db";
  auto first = Store::open(config.saveFile, nullptr);
  options.errorSeconds = 0.5;
  EXPECT_EQ(runDesktop(config, options), 1);
  auto shot = readPng(*options.screenshot);
  ASSERT_TRUE(shot) << "the message was drawn and saved";
  EXPECT_GT(
      shot->colours({0, 0, static_cast<float>(shot->width), static_cast<float>(shot->height)}), 2u);
}

// The mouse on the on-screen controls: holding the throttle pedal drives the car, a click on the
// pause button pauses the game.
TEST_F(DesktopWindowTest, MouseDrivesWithThePedalAndPausesWithTheButton) {
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.scene = "DriftArena";
  options.screenshotAfter = 3;
  float speedWhileHeld = 0;
  bool paused = false;
  const float w = static_cast<float>(options.width), h = static_cast<float>(options.height);
  auto pointAt = [&](Runtime& runtime, const char* path) {
    GameObject* o = runtime.find(path);
    if (!o) return false;
    const std::optional<PixelRect> rect = windowRectOf(*o, w, h);
    if (!rect) return false;
    const PixelRect r = *rect;
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(r.x + r.w / 2),
                          static_cast<int>(r.y + r.h / 2));
    return true;
  };
  int step = 0;
  options.beforeFrame = [&](Runtime& runtime, double t) {
    if (step == 0 && t > 0.3 && pointAt(runtime, "DriftHud/VDXCanvas/Controls/Throttle")) {
      ++step;
    } else if (step == 1 && t > 0.5) {
      pushLeftButton(SDL_MOUSEBUTTONDOWN);
      ++step;
    } else if (step == 2 && t > 1.8) {
      if (GameObject* car = runtime.findWithTag("Player"))
        speedWhileHeld = car->getComponent<CarController>()->speedKmh();
      pushLeftButton(SDL_MOUSEBUTTONUP);
      ++step;
    } else if (step == 3 && t > 2.0 && pointAt(runtime, "DriftHud/HUD/PauseButton")) {
      ++step;
    } else if (step == 4 && t > 2.2) {
      pushLeftButton(SDL_MOUSEBUTTONDOWN);
      ++step;
    } else if (step == 5 && t > 2.3) {
      pushLeftButton(SDL_MOUSEBUTTONUP);
      ++step;
    } else if (step == 6 && t > 2.8) {
      paused = runtime.timeScale() == 0 && runtime.find("PauseCanvas") != nullptr;
      ++step;
    }
  };
  ASSERT_EQ(runDesktop(config, options), 0);
  EXPECT_EQ(step, 7);
  EXPECT_GT(speedWhileHeld, 5) << "the held pedal drives the car";
  EXPECT_TRUE(paused) << "the pause button pauses";
}

TEST_F(DesktopWindowTest, MissingFilesAreNamedOnceAndDrawnAsPlaceholders) {
  config.scenesDir = QB_DESKTOP_FIXTURES_DIR;
  options.screenshotAfter = 0.5;
  ASSERT_EQ(runDesktop(config, options), 0);

  using ::testing::Contains;
  using ::testing::HasSubstr;
  std::size_t meshLines = 0;
  for (const auto& l : log)
    if (l.find("meshes/statue.obj") != std::string::npos) ++meshLines;
  EXPECT_EQ(meshLines, 1u) << ::testing::PrintToString(log);
  EXPECT_THAT(log, Contains(AllOf(HasSubstr("meshes/statue.obj"), HasSubstr("Statue"))));
  EXPECT_THAT(log, Contains(AllOf(HasSubstr("sprites/logo.png"), HasSubstr("Canvas/Logo"))));

  auto shot = readPng(*options.screenshot);
  ASSERT_TRUE(shot);
  const auto magenta = [](const unsigned char* p) { return p[0] > 150 && p[1] < 90 && p[2] > 150; };
  // The statue in the middle of the view and the logo in the top-left corner.
  EXPECT_GT(shot->count({440, 150, 400, 400}, magenta), 1000u);
  EXPECT_GT(shot->count({20, 20, 120, 120}, magenta), 120u * 120u * 9 / 10);
}

// The game starts on its loading screen, which has nothing in 3D and shows before the 3D
// renderer is built; the garage after it is drawn in full.
TEST_F(DesktopWindowTest, TheLoadingScreenLeadsToAGarageDrawnInFull) {
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  options.screenshotAfter = 3;
  ASSERT_EQ(runDesktop(config, options), 0);
  EXPECT_TRUE(logHas("first frame drawn")) << ::testing::PrintToString(log);
  auto shot = readPng(*options.screenshot);
  ASSERT_TRUE(shot);
  // The garage's lit floor and walls below the dialog: shades, not one clear colour.
  EXPECT_GT(shot->colours({0, 540, 900, 180}), 12u);
  EXPECT_GT(shot->colours({800, 0, 480, 220}), 12u);
}

// The window keeps what it placed while nothing moves; a thing moved after it was drawn is
// drawn where it went, and a thing turned and grown is drawn so.
TEST_F(DesktopWindowTest, WhatMovesAfterItWasDrawnIsDrawnWhereItWent) {
  config.scenesDir = QB_DESKTOP_FIXTURES_DIR;
  options.screenshotAfter = 0.5;
  const auto magenta = [](const unsigned char* p) { return p[0] > 150 && p[1] < 90 && p[2] > 150; };
  struct Case {
    const char* name;
    std::function<void(GameObject&)> change;
    PixelRect gone, shown;  // where the statue is no longer drawn, and where it is
  } cases[] = {
      {"moved to the right",
       [](GameObject& s) {
         s.setLocalPosition({3, 1, 0});
       },
       {440, 150, 200, 400},
       {900, 150, 300, 400}},
      {"flattened",
       [](GameObject& s) {
         s.setLocalScale({2, 0.05f, 2});
       },
       {440, 150, 400, 120},
       {540, 288, 200, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool changed = false;
    options.beforeFrame = [&](Runtime& runtime, double t) {
      // Drawn in place for a quarter of a second first.
      if (changed || t < 0.25) return;
      changed = true;
      GameObject* statue = runtime.find("Statue");
      ASSERT_NE(statue, nullptr);
      c.change(*statue);
    };
    ASSERT_EQ(runDesktop(config, options), 0);
    auto shot = readPng(*options.screenshot);
    ASSERT_TRUE(shot);
    EXPECT_LT(shot->count(c.gone, magenta), 50u);
    EXPECT_GT(shot->count(c.shown, magenta), 1000u);
  }
}

}  // namespace
}  // namespace qb
