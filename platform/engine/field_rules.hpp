#pragma once

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.hpp"

namespace qb {

namespace rules {

// A range of numbers; for a vector field every component must lie in it.
struct Range {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  bool openLo = false, openHi = false;

  bool holds(double v) const { return (openLo ? v > lo : v >= lo) && (openHi ? v < hi : v <= hi); }
  std::string text() const;
};

inline Range above(double v) { return {v, std::numeric_limits<double>::infinity(), true, false}; }
inline Range atLeast(double v) {
  return {v, std::numeric_limits<double>::infinity(), false, false};
}
inline Range between(double lo, double hi) { return {lo, hi, false, false}; }
// Both ends excluded: a field of view above 0 and below 180 degrees.
inline Range strictlyBetween(double lo, double hi) { return {lo, hi, true, true}; }

// A list or text that must hold something (a spawner's car list).
struct NotEmpty {};
template <class M>
concept Emptiable = requires(const M& m) {
  m.empty();
};
inline NotEmpty notEmpty() { return {}; }

}  // namespace rules

// What a field's value must meet beyond its type, given where the field is registered:
//   .field("fieldOfView", &Camera::fieldOfView, rules::strictlyBetween(0, 180))
// `text` follows "expected a number, " in messages.
template <class M>
struct FieldRule {
  std::string text;
  std::function<bool(const M&)> holds;

  FieldRule(std::string t, std::function<bool(const M&)> h)
      : text(std::move(t)), holds(std::move(h)) {}

  // For numbers, Vec2 and Vec3.
  FieldRule(rules::Range r) {  // NOLINT(google-explicit-constructor): reads as a rule at the call
    static_assert(std::is_arithmetic_v<M> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec2>,
                  "a range applies to numbers and vectors");
    if constexpr (std::is_arithmetic_v<M>) {
      text = r.text();
      holds = [r](const M& v) { return r.holds(static_cast<double>(v)); };
    } else if constexpr (std::is_same_v<M, Vec3>) {
      text = "each " + r.text();
      holds = [r](const Vec3& v) { return r.holds(v.x) && r.holds(v.y) && r.holds(v.z); };
    } else {
      text = "each " + r.text();
      holds = [r](const Vec2& v) { return r.holds(v.x) && r.holds(v.y); };
    }
  }

  // For lists and texts.
  FieldRule(rules::NotEmpty)  // NOLINT(google-explicit-constructor)
      : text("not empty"), holds([](const M& m) { return !m.empty(); }) {}
};

}  // namespace qb
