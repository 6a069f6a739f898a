/*
 * Turns script text into checked lines and defines the basic verbs they may use. parseScript
 * strips comments, splits each line into verb and arguments, looks the verb up in the table and
 * runs its argument check, so mistakes surface before any line is run. Execution comes later,
 * through the verb's run and frames functions, which rely on those checks having passed. Verbs
 * must therefore be registered before parsing.
 */
#include "platform/script/script.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/number.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {

// The pointer refers into the map, so it is valid only while the table lives; adding other verbs
// does not move the entry.
const ScriptVerb* ScriptVerbs::find(const std::string& verb) const {
  auto it = verbs_.find(verb);
  return it == verbs_.end() ? nullptr : &it->second;
}

std::string ScriptVerbs::help() const {
  std::string out;
  // The map is ordered by name, so the help text is too, whatever the order of registration.
  for (auto& [name, v] : verbs_) out += "  " + v.usage + "\n";
  return out;
}

std::optional<double> parseNumber(const std::string& s) { return parseStrictNumber(s); }

namespace {

// The longest wait a script may ask for (s of game time): a day.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// Script text quoted in an error is cut to this many bytes.
constexpr std::size_t kShownBytes = 120;

std::string clipped(const std::string& s) {
  return s.size() <= kShownBytes ? s : s.substr(0, kShownBytes) + "...";
}

// A line without its comment: '#' at the start or after a space or tab begins one.
std::string withoutComment(const std::string& line) {
  // A '#' inside a word is kept: click Slot#2 stays whole, while click Slot #2 loses its last
  // word.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

// The key verbs dereference keyFromName() without a test when they run, so each of them needs this
// check at parse time.
std::optional<std::string> checkKey(const std::vector<std::string>& a) {
  if (!keyFromName(a[0])) return "unknown key '" + clipped(a[0]) + "'";
  return std::nullopt;
}

}  // namespace

void addBasicVerbs(ScriptVerbs& verbs) {
  // This verb has no run function; it only reports frames, rounded to the nearest whole number:
  // 1.5 seconds at 60 fps gives 90. The cap on the seconds also keeps that product small.
  verbs.add("wait", {"wait SECONDS        run the game for that many seconds", 1, 1,
                     [](const auto& a) -> std::optional<std::string> {
                       auto v = parseNumber(a[0]);
                       if (!v || *v < 0 || *v > kMaxWaitSeconds)
                         return "expected seconds from 0 to 86400 (a day), not '" + clipped(a[0]) +
                                "'";
                       return std::nullopt;
                     },
                     nullptr,
                     [](const auto& a, int fps) { return std::lround(*parseNumber(a[0]) * fps); }});
  verbs.add("click",
            {"click PATH          press a visible button or toggle by object path", 1, 1, nullptr,
             [](Runtime& rt, const auto& a) -> std::optional<std::string> {
               GameObject* o = rt.find(a[0]);
               if (!o) return "no visible object '" + clipped(a[0]) + "'";
               // The button is tried first, so an object with both components is never clicked as
               // a toggle.
               if (auto* b = o->getComponent<Button>()) {
                 if (!b->interactable) return "button '" + clipped(a[0]) + "' is not interactable";
                 b->click();
                 return std::nullopt;
               }
               if (auto* t = o->getComponent<Toggle>()) {
                 t->click();
                 return std::nullopt;
               }
               return "object '" + clipped(a[0]) + "' is neither a button nor a toggle";
             },
             nullptr});
  verbs.add("press", {"press KEY           the key goes down for one frame", 1, 1, checkKey,
                      [](Runtime& rt, const auto& a) -> std::optional<std::string> {
                        rt.input().press(*keyFromName(a[0]));
                        // Books the release along with the press, so the script needs no release
                        // line, unlike after hold.
                        rt.input().setPendingRelease(*keyFromName(a[0]));
                        return std::nullopt;
                      },
                      nullptr});
  verbs.add("hold", {"hold KEY            the key goes down and stays down", 1, 1, checkKey,
                     [](Runtime& rt, const auto& a) -> std::optional<std::string> {
                       rt.input().press(*keyFromName(a[0]));
                       return std::nullopt;
                     },
                     nullptr});
  verbs.add("release", {"release KEY         the key comes up", 1, 1, checkKey,
                        [](Runtime& rt, const auto& a) -> std::optional<std::string> {
                          rt.input().release(*keyFromName(a[0]));
                          return std::nullopt;
                        },
                        nullptr});
  verbs.add("language", {"language CODE       set the device's system language (tr, de, en, ...)",
                         1, 1, nullptr,
                         [](Runtime& rt, const auto& a) -> std::optional<std::string> {
                           rt.setSystemLanguage(a[0]);
                           return std::nullopt;
                         },
                         nullptr});
  // Both argument counts are 0, so any word after quit is a usage error.
  verbs.add("quit", {"quit                end the run here", 0, 0, nullptr,
                     [](Runtime& rt, const auto&) -> std::optional<std::string> {
                       rt.requestQuit();
                       return std::nullopt;
                     },
                     nullptr});
}

std::optional<std::vector<ScriptLine>> parseScript(const std::string& text,
                                                   const ScriptVerbs& verbs, std::string& error) {
  std::vector<ScriptLine> out;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the numbers in errors match the
    // script text.
    ++n;
    // getline leaves the carriage return of a CRLF line, and the trim below would not remove it
    // from a single argument.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    raw = withoutComment(raw);
    std::istringstream words(raw);
    ScriptLine line;
    line.number = n;
    if (!(words >> line.verb)) continue;
    // The rest of the line: words, except that a click path may contain spaces.
    std::string rest;
    std::getline(words, rest);
    auto trim = [](std::string s) {
      auto b = s.find_first_not_of(" \t");
      auto e = s.find_last_not_of(" \t");
      return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
    };
    rest = trim(rest);
    const ScriptVerb* v = verbs.find(line.verb);
    if (!v) {
      error = "line " + std::to_string(n) + ": unknown command '" + clipped(line.verb) + "'";
      return std::nullopt;
    }
    // A verb with at most one argument takes the whole rest of the line, inner spaces included:
    // click Canvas/Main Menu gives one path. An empty rest goes to the other branch and yields no
    // arguments, so the count test sees zero.
    if (v->maxArgs == 1 && !rest.empty()) {
      line.args.push_back(rest);
    } else {
      std::istringstream ws(rest);
      std::string w;
      while (ws >> w) line.args.push_back(w);
    }
    // Tested before the verb's own check, which can then index its first minArgs arguments without
    // looking at the size.
    if (line.args.size() < v->minArgs || line.args.size() > v->maxArgs) {
      // The usage is cut at its first double space, so a bare wait reports "wait SECONDS" without
      // the description.
      error = "line " + std::to_string(n) + ": usage: " + v->usage.substr(0, v->usage.find("  "));
      return std::nullopt;
    }
    if (v->check)
      if (auto e = v->check(line.args)) {
        // Checks quote what they were given; a very long line is shown only in part.
        error = "line " + std::to_string(n) + ": " +
                (e->size() <= 2 * kShownBytes ? *e : e->substr(0, 2 * kShownBytes) + "...");
        return std::nullopt;
      }
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace qb
