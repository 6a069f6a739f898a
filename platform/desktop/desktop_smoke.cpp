// Tries the window by hand: qb_desktop_smoke [--scene NAME] [--autopilot] [--screenshot FILE]
// [--after-seconds S] [--quality N]. Runs on the source tree's scenes with an in-memory store.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/desktop/desktop_runner.hpp"
#include "platform/engine/runtime.hpp"

// Exits with 2 for a bad argument, 3 without a display, 1 when an exception is caught, and
// otherwise with the status the window's run returns.
int main(int argc, char** argv) {
  qb::SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.logSink = [](std::string_view line) { std::cout << line << '\n'; };
  qb::DesktopOptions options;
  options.assetsDir = QB_SOURCE_ASSETS_DIR;
  options.dataDir = "/tmp";
  // Negative means no --quality was given, which leaves the window's starting level alone.
  int quality = -1;
  struct Tap {
    qb::Key key;
    double at;
    bool done = false;
  };
  std::vector<Tap> taps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that comes last without its value fails its test and ends up as an unknown
    // argument.
    const bool more = i + 1 < argc;
    if (a == "--scene" && more) config.scene = argv[++i];
    else if (a == "--autopilot") config.driftAutopilot = true;
    else if (a == "--scenes" && more) config.scenesDir = argv[++i];
    else if (a == "--screenshot" && more) options.screenshot = argv[++i];
    else if (a == "--after-seconds" && more) options.screenshotAfter = std::atof(argv[++i]);
    else if (a == "--quality" && more) quality = std::atoi(argv[++i]);
    else if (a == "--language" && more) config.deviceLanguage = argv[++i];
    else if (a == "--tap" && i + 2 < argc) {  // --tap Escape 4: taps a key at 4 s
      auto key = qb::keyFromName(argv[++i]);
      if (!key) return 2;
      taps.push_back({*key, std::atof(argv[++i])});
    }
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (!qb::desktopDisplayAvailable()) {
    std::fprintf(stderr, "no display\n");
    return 3;
  }
  // Holds taps by reference, so the list has to outlive the window that calls this.
  options.beforeFrame = [&taps](qb::Runtime& runtime, double seconds) {
    for (auto& t : taps)
      if (!t.done && seconds >= t.at) {
        runtime.input().press(t.key);
        runtime.input().setPendingRelease(t.key);
        t.done = true;
      }
  };
  try {
    qb::DesktopWindow window(options);
    if (quality >= 0) window.display().setQualityLevel(quality);
    // The session is built on the window's display, so the window is made first and, by
    // declaration order, destroyed last.
    qb::GameSession session(config, window.display());
    return window.run(session);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
