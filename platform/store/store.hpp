#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qb {

// One stored value: a 32-bit signed integer, a 32-bit float or a (UTF-8) string.
using StoreValue = std::variant<std::int32_t, float, std::string>;
// Every key and its value, sorted by key (snapshot, replaceAll, the text form).
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// The saved-state store: a persistent map from case-sensitive keys to typed values.
//
// Reads come from an in-memory copy. A write that leaves the value (and its kind) unchanged does
// nothing. Changed keys are written to the database in one transaction by commit(), which the
// runtime calls at the end of every frame and at quit, so a crash loses at most the frame in
// flight. The database file is never left damaged by a killed process.
class Store {
 public:
  using LogFn = std::function<void(std::string_view)>;

  // Opens (or creates) the store file, creating missing parent folders, and holds the folder's
  // lock file (save.lock beside save.db) for as long as the store lives, so a second game on the
  // same folder is refused before it touches anything. A file that is not a readable database is
  // moved aside (never deleted), a fresh store starts, and `log` receives one line naming where
  // the old file went. Throws std::runtime_error with a plain message (what happened, where,
  // what to do) when the file cannot be used at all: no permission, a folder in the way, the
  // folder in use by another game, the file locked by another program.
  static std::unique_ptr<Store> open(const std::filesystem::path& file, LogFn log);
  // A store kept in memory only (tests, tools).
  static std::unique_ptr<Store> inMemory();

  virtual ~Store() = default;

  // Typed reads. A missing key, or a key stored with another kind, reads as the default.
  virtual std::int32_t getInt(std::string_view key) const = 0;
  virtual float getFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void deleteAll() = 0;

  // Writes every change since the last commit in one transaction; true when nothing is left
  // unsaved. Cheap when nothing changed. When the write fails (disk full, read-only folder, file
  // locked by another program) the changes stay in memory and in the pending set, saveProblem()
  // says why, and later calls try again, spaced out while the failure lasts so a locked file
  // does not slow every frame. Nothing saved before is lost.
  virtual bool commit() = 0;
  // As commit(), but always tries at once (quit, `state load`).
  virtual bool saveNow() { return commit(); }
  // Empty while saving works; otherwise why the last commit failed, in plain words
  // ("the save folder is full").
  virtual const std::string& saveProblem() const = 0;
  // Where the store's log lines go from now on (a moved-aside file, saving failing and working
  // again).
  virtual void setLog(LogFn log) = 0;

  // Every key and value, sorted by key.
  virtual std::map<std::string, StoreValue, std::less<>> snapshot() const = 0;
  // Replaces the whole content (deleteAll, then every entry) and saves it at once. When the save
  // fails, the store is left as it was before the call and false is returned.
  virtual bool replaceAll(const std::map<std::string, StoreValue, std::less<>>& entries) = 0;

  virtual const std::filesystem::path& file() const = 0;
};

// Reads every entry of a save file without creating, moving or changing anything (works on
// read-only media). Returns nothing and sets `error` to a plain message when there is no save
// file or it cannot be read or is damaged.
std::optional<StoreEntries> readSaveFile(const std::filesystem::path& file, std::string& error);

}  // namespace qb
