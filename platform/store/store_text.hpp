#pragma once

#include <string>
#include <string_view>

#include "platform/store/store.hpp"

namespace qb {

// The text form of a store used by `state dump` and `state load`: one JSON object per line,
// sorted by key, e.g. {"key":"Money","kind":"int","value":1000}. Floats are written so they read
// back bit for bit; NaN and the infinities are written as the strings "nan", "inf" and "-inf".
std::string dumpStoreText(const StoreEntries& entries);

struct StoreTextResult {
  StoreEntries entries;
  std::string error;  // "line N: ..." for the first bad line; empty when the text was accepted
  bool ok() const { return error.empty(); }
};

// Reads the text form back. Blank lines are skipped. The first malformed line (not JSON, a
// missing or unexpected field, an unknown kind, a value of the wrong type or out of range, a key
// given twice) rejects the whole text, and `entries` is left empty.
StoreTextResult parseStoreText(std::string_view text);

}  // namespace qb
