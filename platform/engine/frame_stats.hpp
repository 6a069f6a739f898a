#pragma once

// Frame times of a run (drawn frames in the window, logic steps headless), for the figures
// logged at the end of the run.

#include <cstddef>
#include <vector>

namespace qb {

class FrameStats {
 public:
  void add(double milliseconds) { samples_.push_back(milliseconds); }
  std::size_t count() const { return samples_.size(); }
  // The value below which `fraction` (0..1) of the frames fall; 0 with no frames.
  double percentile(double fraction) const;
  // The number (0 first) of the slowest frame added; 0 with no frames.
  std::size_t slowestIndex() const;

 private:
  std::vector<double> samples_;
};

// Peak resident memory of the process in MiB.
double peakMemoryMiB();

}  // namespace qb
