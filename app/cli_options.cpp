/*
 * Turns the argument words into one CliOptions in a single pass from left to right, and builds the
 * help text. A leading state command sets the mode and the index where the option loop begins;
 * from there each option sets a field, and some take the next word as their value. The first bad
 * word ends the pass with the error text set and nothing returned, so the caller never gets a
 * half-filled result. Apart from the state modes, which accept few options, combinations of
 * options are not checked here.
 */
#include "app/cli_options.hpp"

#include <charconv>
#include <cstdlib>

#include "platform/core/number.hpp"
#include "platform/culture/culture.hpp"

#ifdef QB_HAS_WINDOW
// Has to be a string literal: cliHelp joins it at compile time to the raw literals on either side.
#define QB_PLAY_LINE "  quellborne [OPTIONS]                 play in a window (needs a display)"
#else
#define QB_PLAY_LINE \
  "  quellborne                           (this build has no window: use --headless)"
#endif

namespace qb {

namespace {

// The longest stretch of game time an option may ask for (s): a day.
constexpr double kMaxSeconds = 24 * 60 * 60;

// A command-line word quoted in an error, cut to a readable length.
std::string shown(const std::string& s) {
  // Counts bytes. A word of 120 bytes is shown whole; one of 121 becomes its first 120 and three
  // dots, inside the quotes.
  constexpr std::size_t kShown = 120;
  return "'" + (s.size() <= kShown ? s : s.substr(0, kShown) + "...") + "'";
}

}  // namespace

std::optional<CliOptions> parseCli(const std::vector<std::string>& args, std::string& error) {
  CliOptions o;
  std::size_t i = 0;
  // Only the first word can select a state command. In "--data-dir d state dump" the loop meets
  // 'state' as an option and refuses it, so the folder has to follow the command.
  if (!args.empty() && args[0] == "state") {
    if (args.size() < 2) {
      error = "state needs 'dump' or 'load FILE'";
      return std::nullopt;
    }
    if (args[1] == "dump") {
      o.mode = CliOptions::Mode::StateDump;
      i = 2;
    } else if (args[1] == "load") {
      // Two leading dashes count as a forgotten FILE: "state load --data-dir d" is refused here
      // instead of trying to read a file named --data-dir.
      if (args.size() < 3 || args[2].starts_with("--")) {
        error = "state load needs a FILE";
        return std::nullopt;
      }
      o.mode = CliOptions::Mode::StateLoad;
      o.stateFile = args[2];
      i = 3;
    } else {
      error = "unknown state command " + shown(args[1]) + " (dump or load FILE)";
      return std::nullopt;
    }
  }
  // Takes the word after the current option and moves i onto it; the loop's own ++i then steps
  // past it. For "--fps 60" i goes from 0 to 1 here and to 2 in the loop. The word is taken
  // whatever it looks like, so "--script --headless" names a script called --headless. At the end
  // of the list it sets error itself, and callers need only return nothing.
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    // Bound to this element and not to i, so it still names the option after value() has moved i
    // on; the number branch below relies on that.
    const std::string& a = args[i];
    bool stateMode = o.mode == CliOptions::Mode::StateDump || o.mode == CliOptions::Mode::StateLoad;
    // Help ends the pass at once: later words are not looked at, though an earlier bad one has
    // already been refused. It also replaces a state mode, as in "state dump --help".
    if (a == "--help" || a == "-h") {
      o.mode = CliOptions::Mode::Help;
      return o;
    }
    // Stands ahead of the state check because state commands accept it too.
    if (a == "--data-dir") {
      // The assignment yields the optional itself, so the test asks whether a word was there, and
      // an empty word counts as present. A repeated option overwrites the earlier value.
      if (!(o.dataDir = value(a))) return std::nullopt;
      continue;
    }
    if (stateMode) {
      error = "unknown option for state: " + shown(a);
      return std::nullopt;
    }
    if (a == "--headless") {
      o.mode = CliOptions::Mode::Headless;
    } else if (a == "--full-screen") {
      o.fullScreen = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--fps" || a == "--seconds" || a == "--after-seconds") {
      auto v = value(a);
      if (!v) return std::nullopt;
      auto n = parseStrictNumber(*v);
      if (a == "--fps") {
        // The range tests must come before the cast, which is undefined for a double that does not
        // fit an int. 30 passes, 29.5 fails because the cast gives 29, and 0 and 1001 fail on
        // range.
        if (!n || *n < 1 || *n > 1000 || *n != static_cast<int>(*n)) {
          error = "--fps needs a whole number from 1 to 1000, got " + shown(*v);
          return std::nullopt;
        }
      } else if (!n || *n <= 0 || *n > kMaxSeconds) {
        // The 86400 in this text repeats kMaxSeconds, so the two have to change together.
        // Fractions are accepted: 0.5 passes, 0 does not, and 86400 itself is still allowed.
        error =
            a + " needs a number of seconds above 0 and at most 86400 (a day), got " + shown(*v);
        return std::nullopt;
      }
      if (a == "--fps")
        o.fps = static_cast<int>(*n);
      else if (a == "--seconds")
        o.seconds = *n;
      else
        o.screenshotAfter = *n;
    } else if (a == "--clock") {
      auto v = value(a);
      if (!v) return std::nullopt;
      std::string why;
      if (!(o.clock = parseLocalDateTime(*v, why))) {
        error = "--clock: " + why;
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!(o.script = value(a))) return std::nullopt;
    } else if (a == "--scenes") {
      if (!(o.scenesDir = value(a))) return std::nullopt;
    } else if (a == "--device-language") {
      if (!(o.deviceLanguage = value(a))) return std::nullopt;
    } else if (a == "--locale") {
      if (!(o.locale = value(a))) return std::nullopt;
      // Used as a check only: the name is kept as typed and the normalised form is dropped.
      if (!normaliseLocaleName(*o.locale)) {
        error =
            "--locale takes a locale name such as tr-TR, de_DE or en-US, got " + shown(*o.locale);
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!(o.scene = value(a))) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!(o.screenshot = value(a))) return std::nullopt;
    } else if (a == "--autopilot") {
      if (!(o.autopilot = value(a))) return std::nullopt;
      const std::string& m = *o.autopilot;
      // The match is exact, so "Drift" is refused. "off" stays a value of its own and is not
      // turned into an absent option.
      if (m != "drift" && m != "keys-casual" && m != "keys-skilled" && m != "off") {
        error =
            "--autopilot takes 'drift', 'keys-casual', 'keys-skilled' or 'off', got " + shown(m);
        return std::nullopt;
      }
    } else if (a == "--telemetry") {
      if (!(o.telemetry = value(a))) return std::nullopt;
    } else {
      error = "unknown option " + shown(a);
      return std::nullopt;
    }
  }
  return o;
}

// Text inside the raw literals is printed as it stands, spaces and line breaks included. Its
// figures are written by hand: 30 frames repeats CliOptions::fps, 86400 repeats kMaxSeconds and
// the 10 seconds without a script repeats runHeadless, so a change to one of those needs a change
// here.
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
                                       a prepared test profile); a malformed line, a key of
                                       the wrong kind or a file with no keys is refused and
                                       nothing changes

Options:
  --headless               no window; the log goes to standard output
  --fps N                  frames drawn per second (default 30). Headless: the simulated
                           machine's frame rate, which sets how often script lines take
                           effect and --seconds is checked; in a window: the frame rate
                           until the game's display set-up sets a target frame rate. The
                           game logic steps at that target frame rate (30 per second
                           until the game sets one) whatever N is, so a run scores the
                           same at any N (a script line still waits for the next drawn
                           frame); a drawn frame catches up at most 0.25 s of logic, so
                           below 4 frames per second the game runs slower
  --frame-stats            headless: at the end, print the median, 99th-percentile and
                           slowest logic frame (one logic step, physics included, in ms)
  --seconds S              stop after S seconds of game time, at most 86400 (headless
                           default: the end of the script, or 10 seconds without one)
  --script FILE            input script (see below), headless or alongside the window
  --data-dir DIR           keep the save file at DIR/save.db (default
                           $XDG_DATA_HOME/quellborne, else ~/.local/share/quellborne)
  --device-language CODE   the device language the game sees (tr, de, en, ...); default
                           from $LANGUAGE / $LC_ALL / $LC_MESSAGES / $LANG
  --locale NAME            the device's culture for dates (tr-TR, de-DE, en-US, ...);
                           default from $LC_ALL / $LC_TIME / $LANG
  --scene NAME             start in the scene NAME instead of the loading scene
  --autopilot MODE         engage an autopilot on the player car from the first frame:
                           drift, keys-casual or keys-skilled (the drift autopilot pressing
                           keys as a casual or a skilled player would), or off
  --telemetry FILE         write the player car's state at every physics step to FILE (CSV
                           with a header; tools/plot_telemetry.py draws it)
  --clock YYYY-MM-DDTHH:MM:SS
                           the local date and time the game sees, standing still there
                           (script lines move it); default: the device's clock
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
file, the save folder in use by another game, a save that still failed at quit, no display
for the window), 2 for a bad command line, a bad script line or a refused state load file.
)";
}

}  // namespace qb
