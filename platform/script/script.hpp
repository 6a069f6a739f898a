#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class Runtime;

// One line of a headless script: a verb and its arguments.
struct ScriptLine {
  int number = 0;
  std::string verb;
  std::vector<std::string> args;
};

// What a verb does. `check` validates the arguments when the script is read (an error text names
// what is wrong); `run` performs it between two frames and returns an error text on failure.
// `frames` tells how many frames to run after it (wait), given the frame rate.
struct ScriptVerb {
  std::string usage;  // "click PATH"
  std::size_t minArgs = 0, maxArgs = 0;
  std::function<std::optional<std::string>(const std::vector<std::string>&)> check;
  std::function<std::optional<std::string>(Runtime&, const std::vector<std::string>&)> run;
  std::function<long(const std::vector<std::string>&, int fps)> frames;
};

class ScriptVerbs {
 public:
  void add(std::string verb, ScriptVerb v) { verbs_[std::move(verb)] = std::move(v); }
  const ScriptVerb* find(const std::string& verb) const;
  std::string help() const;

 private:
  std::map<std::string, ScriptVerb> verbs_;
};

// The verbs every headless run knows: wait, click, press, hold, release, language, quit.
void addBasicVerbs(ScriptVerbs& verbs);

// Parses a script; blank lines are skipped and '#' at the start of a line or after a space
// starts a comment. On the first bad line
// returns nothing and sets `error` to "line N: ...".
std::optional<std::vector<ScriptLine>> parseScript(const std::string& text,
                                                   const ScriptVerbs& verbs, std::string& error);

// A strictly written decimal number (see parseStrictNumber).
std::optional<double> parseNumber(const std::string& s);

}  // namespace qb
