#pragma once

// The desktop target's entry points: a window with an OpenGL 3.3 view, Dear ImGui widgets,
// keyboard, gamepad and mouse, and SDL2 audio.
//
//   DesktopWindow window(options);        // opens the window, gives the Display
//   Runtime runtime(..., window.display()); // the game talks to that Display
//   return window.run(runtime, start);    // loads the first scene through `start`, plays, quits
//
// The game logic steps at the Display's target frame rate (FrameClock); the window draws at
// that rate too, catching up after a slow frame and drawing the cars between logic steps.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/display.hpp"

namespace qb {

class Runtime;

struct DesktopOptions {
  int width = 1280, height = 720;  // window pixels at start
  int fps = 30;  // frames drawn per second until the game's settings set a target frame rate
  bool fullScreen = false;  // cover the monitor
  int quality = 2;          // the display's quality level at start (0 halves the 3D view)
  // Save a PNG after `screenshotAfter` seconds of game time, then quit. Every drawn frame then
  // runs exactly one logic step, so the picture shows the same moment however fast the machine
  // draws.
  std::optional<std::filesystem::path> screenshot;
  double screenshotAfter = 3;
  std::filesystem::path dataDir = ".";  // F12 pictures go here
  std::filesystem::path assetsDir;      // mesh, picture and sound files
  std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string title = "Quellborne";
  // A game that cannot start (its save folder in use by another game, an unusable save file)
  // shows why in the window for this long (s), or until a key, a click or closing the window.
  // With `screenshot` set, the message is saved there.
  double errorSeconds = 15;
  // Called before every logic step with the logic time so far (s, pauses included): scripted
  // demos and tests press keys or widgets through it.
  std::function<void(Runtime&, double)> beforeFrame;
  // When the program started, for the "first frame drawn" figure in the log.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// True when a window can be opened (a display server is reachable).
bool desktopDisplayAvailable();

class DesktopWindow {
 public:
  // Opens the window and the OpenGL context. Throws std::runtime_error when it cannot.
  explicit DesktopWindow(const DesktopOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  Display& display();
  // Plays until the window closes or the game quits; the runtime's quit steps run at the end,
  // then a last try to save. When no scene is loaded yet, `start` loads the first one (it
  // returns an error text on failure). Returns the process exit status (non-zero when the
  // first scene, a screenshot or the last save failed).
  int run(Runtime& runtime, const std::function<std::optional<std::string>()>& start);
  // Shows `message` in the window (see DesktopOptions::errorSeconds). Returns 1, the exit
  // status of a game that could not start.
  int showError(const std::string& message);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
