#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/frame_clock.hpp"
#include "platform/script/script.hpp"

namespace qb {

class FrameStats;
class Runtime;

// Runs the game without a window, as a machine drawing `fps` frames a second would: each
// simulated drawn frame runs the logic steps that fit (FrameClock, at the display set-up's target
// frame rate), and script lines take effect between drawn frames. For a number of seconds, or
// through a script of inputs. Deterministic: the same script gives the same run.
class HeadlessRunner {
 public:
  HeadlessRunner(Runtime& runtime, int fps) : runtime_(runtime), fps_(fps) {}

  // Drawn frames of these lengths (s) instead of 1/fps: a slow or uneven machine. Called once
  // per drawn frame with the frame's number (0 first). Script waits then last their time in
  // drawn frames' seconds rather than a count of frames.
  void setFrameTimes(std::function<double(long frame)> seconds) {
    frameTimes_ = std::move(seconds);
  }
  // Each logic step's wall time (ms, physics included) goes into `stats`.
  void collectLogicStats(FrameStats* stats) { logicStats_ = stats; }

  // Runs the script (if any) to its end, stopping early once `seconds` of drawn frames have run
  // (if given) or the game asked to quit. Returns an error text when a script line fails.
  std::optional<std::string> run(const std::vector<ScriptLine>* script,
                                 std::optional<double> seconds, const ScriptVerbs& verbs);

  long framesRun() const { return frames_; }
  const FrameClock& clock() const { return clock_; }

 private:
  bool frame();  // false once the run must stop
  bool wait(const ScriptVerb& verb, const ScriptLine& line);

  Runtime& runtime_;
  int fps_;
  FrameClock clock_;
  std::function<double(long)> frameTimes_;
  FrameStats* logicStats_ = nullptr;
  long frames_ = 0;
  double elapsed_ = 0;  // drawn frames' seconds so far
  double limit_ = -1;   // stop once elapsed_ reaches it; negative: no limit
};

}  // namespace qb
