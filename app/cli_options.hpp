#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/wall_clock.hpp"

namespace qb {

// What the command line asked for.
struct CliOptions {
  enum class Mode { Play, Headless, StateDump, StateLoad, Help };
  Mode mode = Mode::Play;
  int fps = 30;
  std::optional<double> seconds;
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<std::string> scenesDir;
  std::optional<std::string> deviceLanguage;
  std::optional<std::string> locale;  // the culture for dates (tr-TR, de_DE, en-US)
  std::optional<std::string> scene;
  std::optional<std::string> autopilot;
  std::optional<std::string> telemetry;  // CSV file of the player car's physics steps
  std::optional<std::string> screenshot;
  std::optional<double> screenshotAfter;
  std::optional<LocalDateTime> clock;  // a set clock that stands still
  bool fullScreen = false;
  bool frameStats = false;  // headless: print the logic steps' times at the end
  std::string stateFile;    // state load FILE
};

// Parses the arguments (without the program name). On a bad argument returns nothing and sets
// `error`.
std::optional<CliOptions> parseCli(const std::vector<std::string>& args, std::string& error);

// The --help text; the script verbs describe themselves.
std::string cliHelp(const std::string& scriptVerbsHelp);

}  // namespace qb
