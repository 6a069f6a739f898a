#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store.hpp"

namespace qb {

// The text form of a store used by `state dump` and `state load`: one JSON object per line,
// sorted by key, e.g. {"key":"Money","kind":"int","value":1000}. Floats are written so they read
// back bit for bit; NaN and the infinities are written as the strings "nan", "inf" and "-inf".
std::string dumpStoreText(const StoreEntries& entries);

// The three kinds a value can have, in the order of StoreValue's alternatives.
enum class StoreKind { Int, Float, String };

// The kind a key must have, or nothing when any kind will do.
using KeyKinds = std::function<std::optional<StoreKind>(std::string_view key)>;

// Longest key or string value the text form accepts (bytes).
constexpr std::size_t kMaxStoreTextBytes = 1 << 20;

struct StoreTextResult {
  StoreEntries entries;
  std::string error;  // "line N: ..." for the first bad line; empty when the text was accepted
  bool ok() const { return error.empty(); }
};

// Reads the text form back. Blank lines are skipped. The first malformed line (not JSON, a NUL
// byte, a missing or unexpected field, an unknown kind, a value of the wrong type or out of
// range, a key or string over kMaxStoreTextBytes, a key given twice, a kind other than the one
// `kinds` gives for the key) rejects the whole text, and `entries` is left empty. An int may be
// written as a number with a fraction or exponent when its value is whole ("3.0" reads as 3).
StoreTextResult parseStoreText(std::string_view text, const KeyKinds& kinds = {});

}  // namespace qb
