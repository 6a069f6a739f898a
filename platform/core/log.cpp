/*
 * Echoes a line to the sink before storing it; at the default limit of 100000, the oldest 50000
 * are dropped first.
 */
#include "platform/core/log.hpp"

namespace qb {

void Log::write(std::string_view line) {
  if (sink_) sink_(line);
  if (lines_.size() >= keepLimit_) lines_.erase(lines_.begin(), lines_.begin() + keepLimit_ / 2);
  lines_.emplace_back(line);
}

bool Log::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace qb
