#pragma once

// What a car's engine sound is made from: the voice its engine has (car data, or a default from
// the engine's output and the car's mass) and its revolutions after every physics step, kept for
// whoever plays them (the window's audio reads the steps of each frame).

#include <array>
#include <string>

#include "platform/vehicle/physics/car_params.hpp"

namespace qb {

class CarController;

// The last physics steps' engine values, newest last. Fixed size: nothing grows when no one
// listens (the headless game).
class EngineTrace {
 public:
  struct Step {
    float rpm = 0;       // rev/min after the step
    float throttle = 0;  // 0..1 during it
  };
  static constexpr int kSteps = 32;

  void record(Step step) { steps_[static_cast<std::size_t>(count_++ % kSteps)] = step; }
  // Steps recorded since this object was made.
  long long count() const { return count_; }
  // Step number `n` (0 the first recorded); only the last kSteps are kept.
  Step at(long long n) const { return steps_[static_cast<std::size_t>(n % kSteps)]; }
  long long oldestKept() const { return count_ > kSteps ? count_ - kSteps : 0; }

 private:
  std::array<Step, kSteps> steps_{};
  long long count_ = 0;
};

// "four", "six", "v8" or "sport" from the engine's peak torque per tonne, its redline and the
// car's mass: a heavy strong engine is a V8, a heavy mild one a six, a light strong high-revving
// one a sports four, the rest small fours.
std::string defaultEngineVoice(const CarParams& params);

// The car's `engineVoice` when set, else the default for its handling values.
std::string engineVoiceOf(const CarController& car);

}  // namespace qb
