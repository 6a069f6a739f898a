#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/store.hpp"

namespace qb {

// The in-memory half every store shares: the map that serves all reads and the set of keys that
// changed since the last commit. Subclasses decide what commit() writes and where.
//
// Not thread-safe: the game uses its store from the main thread only.
class MapStore : public Store {
 public:
  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key, float defaultValue) const override;
  std::string getString(std::string_view key) const override;
  bool hasKey(std::string_view key) const override;

  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteAll() override;

  StoreEntries snapshot() const override { return values_; }
  bool replaceAll(const StoreEntries& entries) override;

  // Changes waiting for commit(): each written or removed key, plus one for a pending deleteAll.
  std::size_t pendingChanges() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

 protected:
  using KeySet = std::set<std::string, std::less<>>;

  const StoreEntries& values() const { return values_; }
  // Keys to write; a key in this set but not in values() was removed.
  const KeySet& dirtyKeys() const { return dirty_; }
  // deleteAll() ran since the last commit: storage must be emptied before the dirty keys are
  // written.
  bool clearPending() const { return clearPending_; }
  // The pending changes reached storage.
  void markCommitted();
  // Fills the map from storage without marking anything dirty.
  void loadStored(StoreEntries entries);

 private:
  void markDirty(std::string_view key);

  StoreEntries values_;
  KeySet dirty_;
  bool clearPending_ = false;
};

}  // namespace qb
