/*
 * Walks the text by hand to check its form, then lets std::from_chars compute the value, since
 * that function alone would also accept "inf" and "nan".
 */
#include "platform/core/number.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qb {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; returns how many there were.
std::size_t digits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i - start;
}

}  // namespace

std::optional<double> parseStrictNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits(text, i);
  }
  // Digits on either side of the point are enough: "5." and ".25" pass, while "-" and "." do not.
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits(text, i) == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  // Values out of a double's range, such as "1e999", come back as an error and are refused.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qb
