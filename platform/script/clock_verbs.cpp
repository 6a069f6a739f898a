/*
 * Implements the script's clock command, which pins the game clock to a given local time or moves
 * it by a signed shift. The text is tried as a shift first and as a date second, once when the
 * script is read and again when the line runs, since a verb receives only its strings. After
 * either form the runtime holds a FixedClock.
 */
#include "platform/script/clock_verbs.hpp"

#include <memory>

#include "platform/core/wall_clock.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/script/script.hpp"

namespace qb {

// Sign, digits and unit letter are taken by position: -3h gives n = 3 and unit 3600, so -10800.
// The largest shift, nine digits with d, stays below 8.7e13 seconds and fits 64 bits.
std::optional<std::int64_t> parseClockShift(const std::string& text) {
  // At most nine digits: a billion days is far past the calendar's end, and no overflow.
  if (text.size() < 3 || text.size() > 11 || (text[0] != '+' && text[0] != '-'))
    return std::nullopt;
  std::int64_t n = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  std::int64_t unit = 0;
  switch (text.back()) {
    case 'd':
      unit = 86400;
      break;
    case 'h':
      unit = 3600;
      break;
    case 'm':
      unit = 60;
      break;
    case 's':
      unit = 1;
      break;
    default:
      return std::nullopt;
  }
  return (text[0] == '-' ? -n : n) * unit;
}

namespace {

std::optional<std::string> checkWhen(const std::vector<std::string>& a) {
  if (parseClockShift(a[0])) return std::nullopt;
  std::string error;
  if (parseLocalDateTime(a[0], error)) return std::nullopt;
  return "clock takes a date and time YYYY-MM-DDTHH:MM:SS or a shift such as +1d, -3h, +90m, "
         "+30s; got '" +
         a[0] + "'";
}

std::optional<std::string> runClock(Runtime& rt, const std::vector<std::string>& a) {
  // Null while the runtime uses another kind of clock, which is then replaced; a FixedClock is
  // changed in place.
  auto* fixed = dynamic_cast<FixedClock*>(&rt.clock());
  if (auto shift = parseClockShift(a[0])) {
    if (fixed)
      fixed->advance(*shift);
    else
      rt.setClock(std::make_unique<FixedClock>(rt.clock().now().plusSeconds(*shift)));
    return std::nullopt;
  }
  std::string error;
  auto at = parseLocalDateTime(a[0], error);
  if (!at) return error;
  if (fixed)
    fixed->set(*at);
  else
    rt.setClock(std::make_unique<FixedClock>(*at));
  return std::nullopt;
}

}  // namespace

void addClockVerbs(ScriptVerbs& verbs) {
  verbs.add("clock",
            {"clock WHEN          set the local date and time (clock 2027-01-05T09:00:00) or\n"
             "                      move it by whole days, hours, minutes or seconds (clock +1d,\n"
             "                      clock -3h, clock +90m, clock +30s); it then stands still",
             1, 1, checkWhen, runClock, nullptr});
}

}  // namespace qb
