/*
 * Holds keyed values of three kinds in memory and tracks what the next save has to write. Setters
 * go through assign(), which reports whether anything really changed, and only then is the key
 * marked dirty. Pending work is the set of dirty keys plus a flag for a full clear;
 * markCommitted() resets both, and loadStored() starts with neither.
 */
#include "platform/store/map_store.hpp"

#include <bit>
#include <tuple>
#include <utility>
#include <variant>

namespace qb {

namespace {

// Floats compare by bit pattern: -0 differs from +0, and rewriting the same NaN is no change.
bool sameValue(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameValue(std::int32_t a, std::int32_t b) { return a == b; }
bool sameValue(const std::string& a, std::string_view b) { return a == b; }

// Stores `value` as kind T under `key`; returns false when the entry already held exactly that.
template <class T, class V>
bool assign(StoreEntries& values, std::string_view key, const V& value) {
  // One search serves both cases: it finds the entry, or the place where a new one is inserted by
  // hint.
  auto it = values.lower_bound(key);
  if (it != values.end() && it->first == key) {
    if (T* old = std::get_if<T>(&it->second)) {
      if (sameValue(*old, value)) return false;
      *old = value;
    } else {
      // The entry held another kind, so this counts as a change even for equal-looking values,
      // such as int 1 over float 1.
      it->second.template emplace<T>(value);
    }
    return true;
  }
  values.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key),
                      std::forward_as_tuple(std::in_place_type<T>, value));
  return true;
}

template <class T>
const T* find(const StoreEntries& values, std::string_view key) {
  auto it = values.find(key);
  // Null both for a missing key and for an entry of another kind, so getInt() on a string entry
  // gives 0.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::int32_t MapStore::getInt(std::string_view key) const {
  const auto* v = find<std::int32_t>(values_, key);
  return v ? *v : 0;
}

float MapStore::getFloat(std::string_view key, float defaultValue) const {
  const auto* v = find<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string MapStore::getString(std::string_view key) const {
  const auto* v = find<std::string>(values_, key);
  return v ? *v : std::string();
}

bool MapStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MapStore::setInt(std::string_view key, std::int32_t value) {
  if (assign<std::int32_t>(values_, key, value)) markDirty(key);
}

void MapStore::setFloat(std::string_view key, float value) {
  if (assign<float>(values_, key, value)) markDirty(key);
}

void MapStore::setString(std::string_view key, std::string_view value) {
  if (assign<std::string>(values_, key, value)) markDirty(key);
}

void MapStore::deleteAll() {
  if (values_.empty()) return;  // any removals already pending stay pending
  values_.clear();
  // The clear flag now covers these keys; those set afterwards are marked anew.
  dirty_.clear();
  clearPending_ = true;
}

bool MapStore::replaceAll(const StoreEntries& entries) {
  // Kept so that a failed save can put back the values and the pending work alike.
  StoreEntries oldValues = values_;
  KeySet oldDirty = dirty_;
  const bool oldClear = clearPending_;
  if (entries.empty()) {
    deleteAll();
  } else {
    // Going from a=1, b=2 to b=2, c=3, this loop marks and erases a, and the next one adds and
    // marks c; b is not marked.
    for (auto it = values_.begin(); it != values_.end();) {
      if (entries.find(it->first) == entries.end()) {
        // Marked before erasing, because the key passed is the entry's own and dies with it.
        markDirty(it->first);
        it = values_.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& entry : entries) {
      // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
      const auto& key = entry.first;
      std::visit(
          [this, &key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if (assign<T>(values_, key, v)) markDirty(key);
          },
          entry.second);
    }
  }
  if (saveNow()) return true;
  values_ = std::move(oldValues);
  dirty_ = std::move(oldDirty);
  clearPending_ = oldClear;
  return false;
}

void MapStore::markCommitted() {
  dirty_.clear();
  clearPending_ = false;
}

// What was just loaded counts as saved, so nothing is pending afterwards.
void MapStore::loadStored(StoreEntries entries) {
  values_ = std::move(entries);
  dirty_.clear();
  clearPending_ = false;
}

void MapStore::markDirty(std::string_view key) {
  auto it = dirty_.lower_bound(key);
  if (it == dirty_.end() || *it != key) dirty_.emplace_hint(it, key);
}

}  // namespace qb
