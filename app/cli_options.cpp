#include "app/cli_options.hpp"

#include <charconv>
#include <cstdlib>

#ifdef QB_HAS_WINDOW
#define QB_PLAY_LINE "  quellborne [OPTIONS]                 play in a window (needs a display)"
#else
#define QB_PLAY_LINE \
  "  quellborne                           (this build has no window: use --headless)"
#endif

namespace qb {

namespace {

std::optional<double> toNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<CliOptions> parseCli(const std::vector<std::string>& args, std::string& error) {
  CliOptions o;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "state") {
    if (args.size() < 2) {
      error = "state needs 'dump' or 'load FILE'";
      return std::nullopt;
    }
    if (args[1] == "dump") {
      o.mode = CliOptions::Mode::StateDump;
      i = 2;
    } else if (args[1] == "load") {
      if (args.size() < 3 || args[2].starts_with("--")) {
        error = "state load needs a FILE";
        return std::nullopt;
      }
      o.mode = CliOptions::Mode::StateLoad;
      o.stateFile = args[2];
      i = 3;
    } else {
      error = "unknown state command '" + args[1] + "' (dump or load FILE)";
      return std::nullopt;
    }
  }
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool stateMode = o.mode == CliOptions::Mode::StateDump || o.mode == CliOptions::Mode::StateLoad;
    if (a == "--help" || a == "-h") {
      o.mode = CliOptions::Mode::Help;
      return o;
    }
    if (a == "--data-dir") {
      if (!(o.dataDir = value(a))) return std::nullopt;
      continue;
    }
    if (stateMode) {
      error = "unknown option for state: '" + a + "'";
      return std::nullopt;
    }
    if (a == "--headless") {
      o.mode = CliOptions::Mode::Headless;
    } else if (a == "--full-screen") {
      o.fullScreen = true;
    } else if (a == "--fps" || a == "--seconds" || a == "--after-seconds") {
      auto v = value(a);
      if (!v) return std::nullopt;
      auto n = toNumber(*v);
      if (!n || *n <= 0 || (a == "--fps" && (*n > 1000 || *n != static_cast<int>(*n)))) {
        error = a + " needs a positive number, got '" + *v + "'";
        return std::nullopt;
      }
      if (a == "--fps")
        o.fps = static_cast<int>(*n);
      else if (a == "--seconds")
        o.seconds = *n;
      else
        o.screenshotAfter = *n;
    } else if (a == "--script") {
      if (!(o.script = value(a))) return std::nullopt;
    } else if (a == "--scenes") {
      if (!(o.scenesDir = value(a))) return std::nullopt;
    } else if (a == "--device-language") {
      if (!(o.deviceLanguage = value(a))) return std::nullopt;
    } else if (a == "--scene") {
      if (!(o.scene = value(a))) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!(o.screenshot = value(a))) return std::nullopt;
    } else if (a == "--autopilot") {
      if (!(o.autopilot = value(a))) return std::nullopt;
      const std::string& m = *o.autopilot;
      if (m != "drift" && m != "keys-casual" && m != "keys-skilled" && m != "off") {
        error =
            "--autopilot takes 'drift', 'keys-casual', 'keys-skilled' or 'off', got '" + m + "'";
        return std::nullopt;
      }
    } else if (a == "--telemetry") {
      if (!(o.telemetry = value(a))) return std::nullopt;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

std::string cliHelp(const std::string& scriptVerbsHelp) {
  return R"(Quellborne: buy, paint and tune cars, drive two cities and drift in three arenas.

Usage:
)" QB_PLAY_LINE R"(
  quellborne --headless [OPTIONS]      run without a window at a fixed frame time
  quellborne state dump [--data-dir DIR]
                                       print every saved key, one JSON object per line:
                                       {"key":"Money","kind":"int","value":1000}
  quellborne state load FILE [--data-dir DIR]
                                       replace the saved state with such lines (a backup,
                                       a prepared test profile); a malformed line is refused
                                       with its line number and nothing changes

Options:
  --headless               no window; the log goes to standard output
  --fps N                  headless frame rate (default 30)
  --seconds S              stop after S seconds of game time (headless default: the end of
                           the script, or 10 seconds without one)
  --script FILE            input script (see below), headless or alongside the window
  --data-dir DIR           keep the save file at DIR/save.db (default
                           $XDG_DATA_HOME/quellborne, else ~/.local/share/quellborne)
  --device-language CODE   the device language the game sees (tr, de, en, ...); default
                           from $LANGUAGE / $LC_ALL / $LC_MESSAGES / $LANG
  --scene NAME             start in the scene NAME instead of the loading scene
  --autopilot MODE         engage an autopilot on the player car from the first frame:
                           drift, keys-casual or keys-skilled (the drift autopilot pressing
                           keys as a casual or a skilled player would), or off
  --telemetry FILE         write the player car's state at every physics step to FILE (CSV
                           with a header; tools/plot_telemetry.py draws it)
  --scenes DIR             read scene files from DIR
  --full-screen            open the window full screen
  --screenshot FILE        save a PNG of the window after --after-seconds S, then quit
  --after-seconds S        game time before --screenshot is taken
  --help                   this text

Script lines (one per line, '#' starts a comment):
)" + scriptVerbsHelp +
         R"(
In a window: arrows or WASD drive, Space is the handbrake, Escape is back (pause), R puts the
car back on its wheels, F12 saves a picture in the data folder. The mouse works the on-screen
pedals, steering buttons, steering wheel and gear lever. A gamepad: the left stick steers, the
right trigger is the throttle, the left trigger the brake, A or the right shoulder the
handbrake, B or Back is back, Y resets the car. Tilt steering comes from the gamepad's left
stick or, without a gamepad, from the mouse's horizontal place across the window.

Exit status: 0 on success, 1 when the game failed (a bad scene file, an unusable save
file, no display for the window), 2 for a bad command line or a bad script line.
)";
}

}  // namespace qb
