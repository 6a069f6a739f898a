#include "platform/script/script_player.hpp"

#include "platform/engine/runtime.hpp"

namespace qb {

std::optional<std::string> ScriptPlayer::update(Runtime& runtime, double now) {
  now_ = now;
  while (next_ < script_.size() && now >= resumeAt_) {
    const ScriptLine& line = script_[next_++];
    const ScriptVerb* verb = verbs_.find(line.verb);
    if (verb->run) {
      if (auto e = verb->run(runtime, line.args)) {
        next_ = script_.size();
        return "script line " + std::to_string(line.number) + ": " + *e;
      }
    }
    // A wait holds for its frames at the nominal rate, measured in game time.
    if (verb->frames) resumeAt_ = now + static_cast<double>(verb->frames(line.args, 1000)) / 1000.0;
  }
  return std::nullopt;
}

}  // namespace qb
