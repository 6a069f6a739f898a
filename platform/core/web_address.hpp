#pragma once

#include <string_view>

namespace qb {

// The longest address the game sends or opens (bytes); longer ones are refused.
inline constexpr std::size_t kMaxWebAddressLength = 2048;

// True for an http or https address the game may fetch or open: the scheme in any case, "://",
// a host, and only printable ASCII (spaces, control bytes and raw non-ASCII bytes refuse it).
// Everything else (javascript:, file:, intent:, an empty text) is refused.
bool isWebAddress(std::string_view address);

}  // namespace qb
