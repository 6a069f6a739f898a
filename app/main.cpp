// quellborne: the game in a window, headless for tests and demos, and the saved-state tools.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_options.hpp"
#include "app/game_session.hpp"
#include "app/paths.hpp"
#include "app/state_command.hpp"
#include "platform/culture/culture.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/frame_stats.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/script/clock_verbs.hpp"
#include "platform/script/locale_verbs.hpp"
#include "platform/script/picker_verbs.hpp"
#include "platform/script/script.hpp"
#include "platform/script/script_player.hpp"
#include "platform/vehicle/control/driving_verbs.hpp"
#ifdef QB_HAS_WINDOW
#include "app/desktop_game.hpp"
#endif

namespace {

using namespace qb;

// What the command line asks of a game session, headless or in a window.
SessionConfig sessionConfig(const CliOptions& o, const char* argv0) {
  SessionConfig config;
  config.scenesDir = scenesDirectory(o.scenesDir, argv0);
  // main builds the same path for the state commands, so they work on the save that a session with
  // the same --data-dir uses.
  config.saveFile = dataDirectory(o.dataDir) / "save.db";
  config.deviceLanguage = o.deviceLanguage ? *o.deviceLanguage : desktopLanguage();
  config.scene = o.scene;
  config.clock = o.clock;
  if (o.autopilot) config.autopilot = *o.autopilot;
  if (o.telemetry) config.telemetryFile = *o.telemetry;
  config.locale = o.locale ? *o.locale : desktopLocale();
  // Log lines go to standard output and the errors in this file to standard error, so the two can
  // be redirected apart.
  config.logSink = [](std::string_view line) { std::cout << line << '\n'; };
  return config;
}

// Reads --script FILE; on failure prints why and returns nothing.
std::optional<std::vector<ScriptLine>> readScript(const std::string& file,
                                                  const ScriptVerbs& verbs) {
  std::error_code ec;
  std::ifstream in;
  // The test comes before opening because on Linux a folder can be opened for reading and would
  // then look like an empty script. The error_code form keeps a failed lookup from throwing.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) {
    std::cerr << "quellborne: cannot read script " << file
              << (std::filesystem::is_directory(file, ec) ? ": it is a folder, not a file"
                                                          : ": no readable file of that name")
              << '\n';
    return std::nullopt;
  }
  std::stringstream text;
  // An empty file sets the fail bit on the string stream, but str() still gives an empty text,
  // which goes to the parser like any other.
  text << in.rdbuf();
  std::string error;
  auto script = parseScript(text.str(), verbs, error);
  if (!script) std::cerr << "quellborne: " << file << ": " << error << '\n';
  return script;
}

// The one table of script verbs: the parser, both ways of running and the help text use it, so a
// verb added here appears in all of them.
ScriptVerbs allVerbs() {
  ScriptVerbs verbs;
  addBasicVerbs(verbs);
  addDrivingVerbs(verbs);
  addClockVerbs(verbs);
  addPickerVerbs(verbs);
  addLocaleVerbs(verbs);
  return verbs;
}

int runWindow([[maybe_unused]] const CliOptions& o, [[maybe_unused]] const char* argv0) {
#ifdef QB_HAS_WINDOW
  // Taken before the settings and the script are read, so a time measured from it includes that
  // work.
  const auto started = std::chrono::steady_clock::now();
  if (desktopDisplayAvailable()) {
    SessionConfig config = sessionConfig(o, argv0);
    config.windowed = true;
    const ScriptVerbs verbs = allVerbs();
    std::shared_ptr<ScriptPlayer> player;
    if (o.script) {
      auto script = readScript(*o.script, verbs);
      // A bad script ends the run with status 2 before any window is opened.
      if (!script) return 2;
      player = std::make_shared<ScriptPlayer>(std::move(*script), verbs);
    }
    DesktopOptions d;
    d.started = started;
    d.fps = o.fps;
    d.fullScreen = o.fullScreen;
    if (o.quality) d.quality = *o.quality;
    if (o.screenshot) d.screenshot = *o.screenshot;
    if (o.screenshotAfter) d.screenshotAfter = *o.screenshotAfter;
    d.dataDir = dataDirectory(o.dataDir);
    d.assetsDir = assetsDirectory(config.scenesDir);
    if (player) {
      // The script plays alongside the window; a failing line is reported and the game goes on.
      d.beforeFrame = [player](Runtime& runtime, double now) {
        if (auto e = player->update(runtime, now)) std::cerr << "quellborne: " << *e << '\n';
      };
    }
    return runDesktop(config, d);
  }
  std::cerr << "quellborne: no display to open a window on; run the game without one:\n";
#else
  std::cerr << "quellborne: this build has no window; run the game without one:\n";
#endif
  // Reached in both builds: after the missing-display message, or after the one for a build
  // without a window.
  std::cerr << "  quellborne --headless --seconds 10\n(see quellborne --help)\n";
  return 1;
}

// --frame-stats: the wall time of the logic steps (physics included) over the run.
std::string logicFigures(const FrameStats& stats, const HeadlessRunner& runner) {
  char line[200];
  // snprintf keeps at most 199 characters and the terminator, so a longer line would be cut and
  // not overrun the buffer. The percentiles are asked for as fractions, and 1 gives the slowest
  // step.
  std::snprintf(line, sizeof line,
                "headless: %zu logic frames at %d per second in %ld drawn frames, median %.3f "
                "ms, 99th percentile %.3f ms, slowest %.3f ms (logic frame %zu)",
                stats.count(), runner.clock().rate(), runner.framesRun(), stats.percentile(0.5),
                stats.percentile(0.99), stats.percentile(1), stats.slowestIndex());
  return line;
}

// Plays a session without a window and turns the outcome into an exit status. The script is read
// before the session is built, so a bad one returns 2 without opening the save. After the run the
// order is fixed: quit, write the figures, try the last save, and only then report errors.
int runHeadless(const CliOptions& o, const char* argv0) {
  const ScriptVerbs verbs = allVerbs();
  std::optional<std::vector<ScriptLine>> script;
  if (o.script) {
    script = readScript(*o.script, verbs);
    if (!script) return 2;
  }

  const SessionConfig config = sessionConfig(o, argv0);
  RecordingDisplay display;
  try {
    GameSession session(config, display);
    if (auto error = session.start()) {
      std::cerr << "quellborne: " << *error << '\n';
      return 1;
    }
    HeadlessRunner runner(session.runtime(), o.fps);
    FrameStats logicStats;
    if (o.frameStats) runner.collectLogicStats(&logicStats);
    std::optional<double> seconds = o.seconds;
    // With a script and no --seconds the limit stays empty and the script decides the end. With
    // neither, the run would have no end of its own, hence 10 seconds.
    if (!seconds && !script) seconds = 10.0;
    // An error is held back and not returned at once, so that the quit steps and the save still
    // happen after a failed script.
    auto error = runner.run(script ? &*script : nullptr, seconds, verbs);
    session.quit();
    if (o.frameStats) session.runtime().log().write(logicFigures(logicStats, runner));
    const auto saveError = session.finalSave();
    std::cout.flush();
    // Tested before the script error: when both occurred, the lost save is the one reported and
    // the status is 1, not 2.
    if (saveError) {
      std::cerr << "quellborne: " << *saveError << '\n';
      return 1;
    }
    if (error) {
      std::cerr << "quellborne: " << *error << '\n';
      return 2;
    }
    // A scene that failed to load during the run does not come back as a script error, so it is
    // asked for separately; otherwise such a run would end with 0.
    if (auto& loadError = session.runtime().lastLoadError()) {
      std::cerr << "quellborne: " << *loadError << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "quellborne: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0], the program name, which parseCli does not expect; it is passed on separately
  // for finding the scenes.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseCli(args, error);
  if (!options) {
    std::cerr << "quellborne: " << error << "\nTry 'quellborne --help'.\n";
    return 2;
  }
  const CliOptions& o = *options;
  // There is no default case, so a compiler can warn when a new mode is not handled here.
  switch (o.mode) {
    case CliOptions::Mode::Help: {
      std::cout << cliHelp(allVerbs().help());
      return 0;
    }
    case CliOptions::Mode::StateDump:
      return runStateDump(dataDirectory(o.dataDir) / "save.db");
    case CliOptions::Mode::StateLoad:
      return runStateLoad(dataDirectory(o.dataDir) / "save.db", o.stateFile);
    case CliOptions::Mode::Headless:
      return runHeadless(o, argv[0]);
    case CliOptions::Mode::Play:
      return runWindow(o, argv[0]);
  }
  return 0;
}
