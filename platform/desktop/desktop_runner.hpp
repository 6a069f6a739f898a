#pragma once

// The desktop target's entry points: a window with an OpenGL 3.3 view, Dear ImGui widgets,
// keyboard, gamepad and mouse, and SDL2 audio.
//
//   DesktopWindow window(options);                 // opens the window, gives the Display
//   GameSession session(config, window.display()); // the game talks to that Display
//   return window.run(session);                    // starts the session if needed, plays, quits
//
// or in one call: runDesktop(config, options).

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/display.hpp"

namespace qb {

class GameSession;
class Runtime;
struct SessionConfig;

struct DesktopOptions {
  int width = 1280, height = 720;  // window pixels at start
  int fps = 30;                    // frame rate until the game's settings ask for another
  bool fullScreen = false;         // cover the monitor
  // Save a PNG after `screenshotAfter` seconds of game time, then quit. Frames then advance by a
  // fixed 1/fps, so the picture shows the same moment however fast the machine draws.
  std::optional<std::filesystem::path> screenshot;
  double screenshotAfter = 3;
  std::filesystem::path dataDir = ".";  // F12 pictures go here
  std::filesystem::path assetsDir;      // mesh, picture and sound files
  std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string title = "Quellborne";
  // Called before every frame with the game time so far (s): scripted demos and tests press
  // keys or widgets through it.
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
  // Plays until the window closes or the game quits; the session's quit steps run at the end.
  // Returns the process exit status (non-zero when the first scene or a screenshot failed).
  int run(GameSession& session);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds the session on the window's Display and runs it. Returns the exit status.
int runDesktop(const SessionConfig& config, const DesktopOptions& options);

}  // namespace qb
