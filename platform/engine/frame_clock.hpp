#pragma once

// Fixed logic steps from drawn frames of any length. The game logic (per-frame steps, timed
// calls, waiting tasks, physics) advances in whole steps of 1/rate seconds; a drawn frame adds
// its duration and runs as many steps as fit, so a run plays the same on a fast and a slow
// machine. After a long frame (a stall, a slow machine) the logic catches up with several
// steps, at most kMaxCatchUpSeconds' worth per drawn frame: past that the game slows down
// instead of freezing while it catches up.

namespace qb {

// The logic rate when the game has not asked for a frame rate (steps per second).
inline constexpr int kDefaultLogicRate = 30;

// The logic rate for a display's target frame rate: the default when none is set (0 or less),
// else the target kept within 10..1000 steps per second (below 10 a step would outlast what
// the physics catches up in one go).
int logicRateFor(int targetFrameRate);

class FrameClock {
 public:
  static constexpr double kMaxCatchUpSeconds = 0.25;

  explicit FrameClock(int rate = kDefaultLogicRate);

  // Steps per second from now on; time already accumulated is kept (whole steps of the new
  // size still owed run at the next frame, within the catch-up bound).
  void setRate(int rate);
  int rate() const { return rate_; }
  double stepSeconds() const { return step_; }
  // The most steps one drawn frame runs: kMaxCatchUpSeconds of them, at least one.
  int maxStepsPerFrame() const { return maxSteps_; }

  // Adds a drawn frame of `seconds` (negative counts as 0) and returns how many logic steps to
  // run before drawing it. Frame time beyond the catch-up bound is dropped.
  int advance(double seconds);

  // Where the drawn frame falls between the last two logic steps: the accumulated time left
  // over as a share of a step, 0 (at the last step) to just under 1.
  float alpha() const;
  // Logic time so far: the steps run, in seconds (unscaled by the game's time scale).
  double logicSeconds() const { return logicSeconds_; }
  long long steps() const { return steps_; }
  // Frame time given up to the catch-up bound so far, s.
  double droppedSeconds() const { return dropped_; }

 private:
  int rate_ = kDefaultLogicRate;
  double step_ = 1.0 / kDefaultLogicRate;
  int maxSteps_ = 1;
  double accumulator_ = 0;
  double logicSeconds_ = 0;
  double dropped_ = 0;
  long long steps_ = 0;
};

}  // namespace qb
