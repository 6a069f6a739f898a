// `state load` on any bytes: the text is either refused with "line N: ..." and nothing, or
// every entry it gives is within the limits, has the kind the game knows its key by, loads into
// a store unchanged and reads back exactly from its own dump.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/store.hpp"
#include "platform/store/store_text.hpp"
#include "state/saved_keys.hpp"

namespace {

using namespace qb;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "state_load_fuzz: %s\n", what);
  std::abort();
}

// Same keys, kinds and values; floats by bit pattern.
bool same(const StoreEntries& a, const StoreEntries& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.index() != y->second.index()) return false;
    if (const auto* f = std::get_if<float>(&x->second)) {
      if (std::bit_cast<std::uint32_t>(*f) !=
          std::bit_cast<std::uint32_t>(std::get<float>(y->second)))
        return false;
    } else if (x->second != y->second) {
      return false;
    }
  }
  return true;
}

void check(std::string_view text, const KeyKinds& kinds) {
  const StoreTextResult result = parseStoreText(text, kinds);
  if (!result.ok()) {
    if (!result.entries.empty()) fail("a refused text gave entries");
    if (!result.error.starts_with("line ")) fail("an error without its line");
    // Errors quote the input only in part.
    if (result.error.size() > 1000) fail("an error longer than 1000 bytes");
    return;
  }
  for (const auto& [key, value] : result.entries) {
    if (key.size() > kMaxStoreTextBytes) fail("a key over the limit");
    if (const auto* s = std::get_if<std::string>(&value); s && s->size() > kMaxStoreTextBytes)
      fail("a value over the limit");
    if (kinds) {
      const auto kind = kinds(key);
      if (kind && static_cast<std::size_t>(*kind) != value.index()) fail("a key of the wrong kind");
    }
  }
  const StoreTextResult again = parseStoreText(dumpStoreText(result.entries), kinds);
  if (!again.ok() || !same(again.entries, result.entries)) fail("the dump does not read back");

  auto store = Store::inMemory();
  store->setInt("Leftover", 1);
  if (!store->replaceAll(result.entries)) fail("a memory store could not be replaced");
  if (!same(store->snapshot(), result.entries)) fail("the store holds other entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, {});
  check(text, savedKeyKind);
  return 0;
}
