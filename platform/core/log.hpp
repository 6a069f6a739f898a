#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The diagnostic log: single plain lines. Every line is kept so tests can read them back, and
// optionally echoed to a sink (standard output in the headless runner).
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void write(std::string_view line);
  void setSink(Sink sink) { sink_ = std::move(sink); }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

  // Bounds the kept history so a long session does not grow without limit; the sink sees all.
  void setKeepLimit(std::size_t maxLines) { keepLimit_ = maxLines; }

 private:
  std::vector<std::string> lines_;
  std::size_t keepLimit_ = 100000;
  Sink sink_;
};

}  // namespace qb
