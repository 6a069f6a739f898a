#pragma once

#include <optional>
#include <string_view>

namespace qb {

// A number as a person types it on a command line or in a script: an optional '-', digits with
// an optional fraction, and an optional exponent ("12", "-0.5", ".25", "1e3"). Nothing else is a
// number here: no spaces around it, no '+', no hexadecimal, no "inf" or "nan", and nothing whose
// value overflows a double. Returns nothing for any other text.
std::optional<double> parseStrictNumber(std::string_view text);

}  // namespace qb
