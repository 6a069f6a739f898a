#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script.hpp"

namespace qb {

class Runtime;

// Plays a script alongside a running game (the window), on game time: before each frame it
// runs the lines that are due and holds at a `wait` until that much game time has passed.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptLine> script, const ScriptVerbs& verbs)
      : script_(std::move(script)), verbs_(verbs) {}

  // Runs the due lines; `now` is the game time so far in seconds. Returns an error text when a
  // line fails (the rest of the script is then dropped).
  std::optional<std::string> update(Runtime& runtime, double now);
  bool finished() const { return next_ >= script_.size() && now_ >= resumeAt_; }

 private:
  std::vector<ScriptLine> script_;
  const ScriptVerbs& verbs_;
  std::size_t next_ = 0;
  double resumeAt_ = 0;
  double now_ = 0;
};

}  // namespace qb
