#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/script.hpp"

namespace qb {

class Runtime;

// Runs the game without a window at a fixed frame time: for a number of seconds, or through a
// script of inputs. Deterministic: the same script gives the same run.
class HeadlessRunner {
 public:
  HeadlessRunner(Runtime& runtime, int fps) : runtime_(runtime), fps_(fps) {}

  // Runs the script (if any) to its end, stopping early once `seconds` of frames have run (if
  // given) or the game asked to quit. Returns an error text when a script line fails.
  std::optional<std::string> run(const std::vector<ScriptLine>* script,
                                 std::optional<double> seconds, const ScriptVerbs& verbs);

  long framesRun() const { return frames_; }

 private:
  bool frame();  // false once the run must stop

  Runtime& runtime_;
  int fps_;
  long frames_ = 0;
  long frameLimit_ = -1;
};

}  // namespace qb
