#include "platform/headless/headless_runner.hpp"

#include <chrono>

#include "platform/engine/frame_stats.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

namespace {

// Sums of frame times meet a limit that is a whole number of frames only up to rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

bool HeadlessRunner::frame() {
  if (runtime_.quitRequested()) return false;
  if (limit_ >= 0 && elapsed_ + kTimeSlack >= limit_) return false;
  const double seconds = frameTimes_ ? frameTimes_(frames_) : 1.0 / static_cast<double>(fps_);
  clock_.setRate(logicRateFor(runtime_.display().targetFrameRate()));
  const int steps = clock_.advance(seconds);
  const auto dt = static_cast<float>(clock_.stepSeconds());
  for (int i = 0; i < steps && !runtime_.quitRequested(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    runtime_.step(dt);
    if (logicStats_)
      logicStats_->add(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
  }
  elapsed_ += seconds;
  ++frames_;
  return true;
}

// Runs the drawn frames a waiting line asks for; false once the run must stop.
bool HeadlessRunner::wait(const ScriptVerb& verb, const ScriptLine& line) {
  if (!frameTimes_) {
    const long n = verb.frames(line.args, fps_);
    for (long i = 0; i < n; ++i)
      if (!frame()) return false;
    return true;
  }
  // Frames of any length: the wait lasts its seconds (in milliseconds, as the window's player).
  const double until = elapsed_ + static_cast<double>(verb.frames(line.args, 1000)) / 1000.0;
  while (elapsed_ + kTimeSlack < until)
    if (!frame()) return false;
  return true;
}

std::optional<std::string> HeadlessRunner::run(const std::vector<ScriptLine>* script,
                                               std::optional<double> seconds,
                                               const ScriptVerbs& verbs) {
  limit_ = seconds ? *seconds : -1;
  if (script) {
    for (const ScriptLine& line : *script) {
      const ScriptVerb* v = verbs.find(line.verb);
      if (v->run)
        if (auto e = v->run(runtime_, line.args))
          return "script line " + std::to_string(line.number) + ": " + *e;
      if (v->frames && !wait(*v, line)) return std::nullopt;
      if (runtime_.quitRequested()) return std::nullopt;
    }
    // Let the last inputs take effect in one more frame.
    if (!seconds) frame();
  }
  if (seconds)
    while (frame()) {
    }
  return std::nullopt;
}

}  // namespace qb
