#include "platform/engine/frame_clock.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr int kMinLogicRate = 10, kMaxLogicRate = 1000;

// A frame that is a whole number of steps long must not lose one to rounding: sums of 1/20 s
// frames meet 1/30 s steps exactly every 0.1 s only up to this much.
constexpr double kSlackSteps = 1e-6;

}  // namespace

int logicRateFor(int targetFrameRate) {
  if (targetFrameRate <= 0) return kDefaultLogicRate;
  return std::clamp(targetFrameRate, kMinLogicRate, kMaxLogicRate);
}

FrameClock::FrameClock(int rate) { setRate(rate); }

void FrameClock::setRate(int rate) {
  rate_ = std::max(rate, 1);
  step_ = 1.0 / rate_;
  maxSteps_ = std::max(1, static_cast<int>(std::ceil(kMaxCatchUpSeconds * rate_ - kSlackSteps)));
}

int FrameClock::advance(double seconds) {
  accumulator_ += std::max(0.0, seconds);
  const double slack = step_ * kSlackSteps;
  int steps = 0;
  while (accumulator_ + slack >= step_ && steps < maxSteps_) {
    accumulator_ -= step_;
    ++steps;
  }
  if (accumulator_ + slack >= step_) {
    // Too far behind: keep the share of a step (the drawn pose stays where it was between two
    // steps) and give up the whole steps.
    const double whole = std::floor((accumulator_ + slack) / step_);
    dropped_ += whole * step_;
    accumulator_ -= whole * step_;
  }
  accumulator_ = std::max(0.0, accumulator_);
  steps_ += steps;
  logicSeconds_ += steps * step_;
  return steps;
}

float FrameClock::alpha() const {
  return static_cast<float>(std::clamp(accumulator_ / step_, 0.0, 1.0));
}

}  // namespace qb
