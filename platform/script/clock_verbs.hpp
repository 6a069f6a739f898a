#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qb {

class ScriptVerbs;

// A move of the clock in a script: "+1d", "-3h", "+90m", "+30s" (a sign, a whole number, one
// of d h m s). Returns the seconds, or nothing when the text is not one.
std::optional<std::int64_t> parseClockShift(const std::string& text);

// The script line that sets the local date and time or moves it:
//   clock 2027-01-05T09:00:00     the clock shows that and stands there
//   clock +1d                     the clock moves on one day (-3h: back three hours)
// A clock still on the device's time stops at the device's time moved by the shift.
void addClockVerbs(ScriptVerbs& verbs);

}  // namespace qb
