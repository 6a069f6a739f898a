#include "platform/headless/headless_runner.hpp"

#include <cmath>

#include "platform/engine/runtime.hpp"

namespace qb {

bool HeadlessRunner::frame() {
  if (runtime_.quitRequested()) return false;
  if (frameLimit_ >= 0 && frames_ >= frameLimit_) return false;
  runtime_.step(1.0f / static_cast<float>(fps_));
  ++frames_;
  return true;
}

std::optional<std::string> HeadlessRunner::run(const std::vector<ScriptLine>* script,
                                               std::optional<double> seconds,
                                               const ScriptVerbs& verbs) {
  frameLimit_ = seconds ? std::lround(*seconds * fps_) : -1;
  if (script) {
    for (const ScriptLine& line : *script) {
      const ScriptVerb* v = verbs.find(line.verb);
      if (v->run)
        if (auto e = v->run(runtime_, line.args))
          return "script line " + std::to_string(line.number) + ": " + *e;
      if (v->frames) {
        long n = v->frames(line.args, fps_);
        for (long i = 0; i < n; ++i)
          if (!frame()) return std::nullopt;
      }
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
