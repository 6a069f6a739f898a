// quellborne: the game in a window, headless for tests and demos, and the saved-state tools.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_options.hpp"
#include "app/game_session.hpp"
#include "app/paths.hpp"
#include "app/state_command.hpp"
#include "platform/engine/display.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/headless/script.hpp"
#include "platform/vehicle/control/driving_verbs.hpp"

namespace {

using namespace qb;

int runHeadless(const CliOptions& o, const char* argv0) {
  ScriptVerbs verbs;
  addBasicVerbs(verbs);
  addDrivingVerbs(verbs);

  std::optional<std::vector<ScriptLine>> script;
  if (o.script) {
    std::ifstream in(*o.script, std::ios::binary);
    if (!in) {
      std::cerr << "quellborne: cannot read script " << *o.script << '\n';
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    script = parseScript(text.str(), verbs, error);
    if (!script) {
      std::cerr << "quellborne: " << *o.script << ": " << error << '\n';
      return 2;
    }
  }

  SessionConfig config;
  config.scenesDir = scenesDirectory(o.scenesDir, argv0);
  config.saveFile = dataDirectory(o.dataDir) / "save.db";
  config.deviceLanguage = o.deviceLanguage ? *o.deviceLanguage : desktopLanguage();
  config.scene = o.scene;
  config.driftAutopilot = o.autopilot && *o.autopilot == "drift";
  config.logSink = [](std::string_view line) { std::cout << line << '\n'; };

  RecordingDisplay display;
  try {
    GameSession session(config, display);
    if (auto error = session.start()) {
      std::cerr << "quellborne: " << *error << '\n';
      return 1;
    }
    HeadlessRunner runner(session.runtime(), o.fps);
    std::optional<double> seconds = o.seconds;
    if (!seconds && !script) seconds = 10.0;
    auto error = runner.run(script ? &*script : nullptr, seconds, verbs);
    session.quit();
    std::cout.flush();
    if (error) {
      std::cerr << "quellborne: " << *error << '\n';
      return 2;
    }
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
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseCli(args, error);
  if (!options) {
    std::cerr << "quellborne: " << error << "\nTry 'quellborne --help'.\n";
    return 2;
  }
  const CliOptions& o = *options;
  switch (o.mode) {
    case CliOptions::Mode::Help: {
      ScriptVerbs verbs;
      addBasicVerbs(verbs);
      addDrivingVerbs(verbs);
      std::cout << cliHelp(verbs.help());
      return 0;
    }
    case CliOptions::Mode::StateDump:
      return runStateDump(dataDirectory(o.dataDir) / "save.db");
    case CliOptions::Mode::StateLoad:
      return runStateLoad(dataDirectory(o.dataDir) / "save.db", o.stateFile);
    case CliOptions::Mode::Headless:
      return runHeadless(o, argv[0]);
    case CliOptions::Mode::Play:
      std::cerr << "quellborne: this build has no window yet; run the game without one:\n"
                   "  quellborne --headless --seconds 10\n"
                   "(see quellborne --help)\n";
      return 0;
  }
  return 0;
}
