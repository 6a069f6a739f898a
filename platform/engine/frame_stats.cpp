/*
 * Answers questions about the recorded frame times by scanning them on demand, and reads the peak
 * memory of the process from the operating system.
 */
#include "platform/engine/frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace qb {

double FrameStats::percentile(double fraction) const {
  if (samples_.empty()) return 0;
  // A copy is sorted because slowestIndex needs the samples in the order they were added.
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // With 5 samples and fraction 0.9 the rank is 3.6, which rounds to index 4, the largest.
  const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<std::size_t>(std::lround(rank))];
}

std::size_t FrameStats::slowestIndex() const {
  if (samples_.empty()) return 0;
  return static_cast<std::size_t>(std::max_element(samples_.begin(), samples_.end()) -
                                  samples_.begin());
}

double peakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace qb
