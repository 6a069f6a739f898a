#include "platform/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/store/map_store.hpp"

namespace qb {

namespace {

namespace fs = std::filesystem;

// The `kind` column.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// The checkpoint thread copies the WAL back into the database once it holds this many pages
// (about 4 MB), and otherwise once a second after any commit.
constexpr int kCheckpointPages = 1000;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
// A save file briefly held by another program (a sqlite3 shell, a backup tool) is waited for.
constexpr int kBusyTimeoutMs = 100;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Opening failed. `damaged`: the file is there but is not a readable database, so it can be
// moved aside; otherwise the file cannot be used at all.
class OpenError : public std::runtime_error {
 public:
  OpenError(bool damaged, const std::string& message)
      : std::runtime_error(message), damaged_(damaged) {}
  bool damaged() const { return damaged_; }

 private:
  bool damaged_;
};

bool isDamagedCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void failOpen(sqlite3* db, const fs::path& file, std::string_view what, bool damaged) {
  throw OpenError(damaged, "cannot use save file " + file.string() + ": " + std::string(what) +
                               " (" + (db ? sqlite3_errmsg(db) : "out of memory") + ")");
}

[[noreturn]] void failOpen(sqlite3* db, const fs::path& file, std::string_view what) {
  failOpen(db, file, what, db && isDamagedCode(sqlite3_extended_errcode(db)));
}

Db openConnection(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) failOpen(db.get(), file, "cannot open", false);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// Statements in the schema or pragmas fail to prepare only when the file is someone else's
// database, which counts as damaged.
Stmt prepare(sqlite3* db, const fs::path& file, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    failOpen(db, file, std::string("cannot prepare ") + sql,
             isDamagedCode(rc) || (rc & 0xff) == SQLITE_ERROR);
  }
  return Stmt(stmt);
}

void exec(sqlite3* db, const fs::path& file, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) failOpen(db, file, sql);
}

// The first column of the first row `sql` returns, as text.
std::string queryText(sqlite3* db, const fs::path& file, const char* sql) {
  Stmt stmt = prepare(db, file, sql);
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  if (rc != SQLITE_DONE) failOpen(db, file, sql);
  return {};
}

std::string columnString(sqlite3_stmt* stmt, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// Reads one row into `entries`; false for a row this version cannot make sense of.
bool readRow(sqlite3_stmt* stmt, StoreEntries& entries) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return false;
  std::string key = columnString(stmt, 0);
  const int type = sqlite3_column_type(stmt, 2);
  switch (sqlite3_column_int(stmt, 1)) {
    case kKindInt: {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (type != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      entries.emplace(std::move(key), static_cast<std::int32_t>(v));
      return true;
    }
    case kKindFloat:
      // SQLite keeps NaN as NULL.
      if (type == SQLITE_NULL) {
        entries.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
        entries.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
      } else {
        return false;
      }
      return true;
    case kKindString:
      if (type != SQLITE_TEXT) return false;
      entries.emplace(std::move(key), columnString(stmt, 2));
      return true;
    default:
      return false;
  }
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// Renames a damaged save file (and its WAL and shared-memory files, which would otherwise be
// replayed into the new database) to <file>.damaged-<UTC stamp>[-N]; returns the new name.
fs::path moveAside(const fs::path& file) {
  const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found ||
                  fs::exists(withSuffix(target, "-wal"), ec);
       ++n) {
    target = withSuffix(base, "-" + std::to_string(n));
  }
  for (std::string_view companion : {"", "-wal", "-shm"}) {
    const fs::path from = withSuffix(file, companion);
    if (!companion.empty() && !fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      throw std::runtime_error("cannot move the unreadable save file " + from.string() +
                               " aside: " + ec.message());
    }
  }
  return target;
}

// The store behind Store::open: a SQLite database in WAL mode, one row per key. Reads are served
// from memory; commit() writes the dirty keys in one transaction, and a background thread with
// its own connection checkpoints the WAL so no commit ever waits for one.
class SqliteStore final : public MapStore {
 public:
  SqliteStore(fs::path file, LogFn log);
  ~SqliteStore() override;

  void commit() override;
  const fs::path& file() const override { return file_; }

  std::uint64_t transactions() const { return transactions_; }

 private:
  StoreEntries openDatabase();
  void closeDatabase();
  bool writePending();
  bool step(sqlite3_stmt* stmt);
  void say(const std::string& line) const {
    if (log_) log_(line);
  }

  static int onWalCommit(void* self, sqlite3*, const char*, int pages);
  void runCheckpoints();

  fs::path file_;
  LogFn log_;
  std::uint64_t transactions_ = 0;
  bool writeFailing_ = false;

  Db db_;
  Db checkpointDb_;
  Stmt begin_, commit_, rollback_, upsert_, remove_, clear_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool walFull_ = false;
  std::atomic<bool> uncheckpointed_{false};
  std::thread checkpointer_;
};

SqliteStore::SqliteStore(fs::path file, LogFn log) : file_(std::move(file)), log_(std::move(log)) {
  std::error_code ec;
  if (file_.has_parent_path()) {
    fs::create_directories(file_.parent_path(), ec);
    if (ec) {
      throw std::runtime_error("cannot create the folder for save file " + file_.string() + ": " +
                               ec.message());
    }
  }
  if (fs::is_directory(file_, ec)) {
    throw std::runtime_error("cannot use save file " + file_.string() + ": it is a folder");
  }

  StoreEntries entries;
  try {
    entries = openDatabase();
  } catch (const OpenError& e) {
    if (!e.damaged()) throw std::runtime_error(e.what());
    // Rename while still open: closing the last connection would delete the WAL file.
    const fs::path moved = moveAside(file_);
    closeDatabase();
    say("save file " + file_.string() + " was not readable; moved it to " + moved.string() +
        " and started a new one");
    entries = openDatabase();
  }
  loadStored(std::move(entries));
  checkpointer_ = std::thread([this] { runCheckpoints(); });
}

SqliteStore::~SqliteStore() {
  commit();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  checkpointer_.join();
  checkpointDb_.reset();
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  closeDatabase();
}

StoreEntries SqliteStore::openDatabase() {
  db_ = openConnection(file_);
  sqlite3* db = db_.get();
  // Read everything before changing anything, so a damaged file is moved aside untouched.
  if (queryText(db, file_, "PRAGMA quick_check") != "ok") {
    failOpen(db, file_, "integrity check failed", true);
  }
  if (sqlite3_db_readonly(db, "main") == 1) failOpen(db, file_, "the file is read-only", false);

  // A database that holds tables but not ours, or ours with other columns, belongs to some
  // other program: treat it as damaged before anything writes to it.
  const std::string tables = queryText(db, file_, "SELECT count(*) FROM sqlite_master");
  const std::string ours = queryText(
      db, file_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='entries'");
  if (tables != "0") {
    if (ours == "0") failOpen(db, file_, "it holds another program's tables", true);
    prepare(db, file_, "SELECT key, kind, value FROM entries");
  }

  const std::string mode = queryText(db, file_, "PRAGMA journal_mode=WAL");
  if (mode != "wal") say("save file " + file_.string() + " uses journal mode " + mode);
  exec(db, file_, "PRAGMA synchronous=NORMAL");
  exec(db, file_, "PRAGMA wal_autocheckpoint=0");
  exec(db, file_,
       "CREATE TABLE IF NOT EXISTS entries ("
       "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");

  StoreEntries entries;
  std::size_t unreadable = 0;
  {
    Stmt select = prepare(db, file_, "SELECT key, kind, value FROM entries");
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (!readRow(select.get(), entries)) ++unreadable;
    }
    if (rc != SQLITE_DONE) failOpen(db, file_, "cannot read the saved entries");
  }
  if (unreadable > 0) {
    say("save file " + file_.string() + ": ignored " + std::to_string(unreadable) +
        " entries this version cannot read");
  }

  begin_ = prepare(db, file_, "BEGIN IMMEDIATE");
  commit_ = prepare(db, file_, "COMMIT");
  rollback_ = prepare(db, file_, "ROLLBACK");
  upsert_ =
      prepare(db, file_, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?, ?, ?)");
  remove_ = prepare(db, file_, "DELETE FROM entries WHERE key = ?");
  clear_ = prepare(db, file_, "DELETE FROM entries");

  checkpointDb_ = openConnection(file_);
  exec(checkpointDb_.get(), file_, "PRAGMA synchronous=NORMAL");
  // Replaces the automatic checkpoint hook, which wal_autocheckpoint=0 already removed.
  sqlite3_wal_hook(db, &SqliteStore::onWalCommit, this);
  return entries;
}

void SqliteStore::closeDatabase() {
  for (Stmt* s : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &clear_}) s->reset();
  checkpointDb_.reset();
  db_.reset();
}

void SqliteStore::commit() {
  if (pendingChanges() == 0) return;
  if (writePending()) {
    markCommitted();
    ++transactions_;
    writeFailing_ = false;
    return;
  }
  // Keep the changes pending so the next frame tries again; say so once per failing stretch.
  const std::string reason = sqlite3_errmsg(db_.get());
  step(rollback_.get());
  if (!writeFailing_) say("could not save to " + file_.string() + ": " + reason);
  writeFailing_ = true;
}

bool SqliteStore::writePending() {
  if (!step(begin_.get())) return false;
  if (clearPending() && !step(clear_.get())) return false;
  for (const std::string& key : dirtyKeys()) {
    const auto it = values().find(key);
    sqlite3_stmt* stmt = it == values().end() ? remove_.get() : upsert_.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values().end()) {
      const StoreValue& value = it->second;
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(stmt, 2, kKindInt);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kKindFloat);
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(stmt, 2, kKindString);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    const bool ok = step(stmt);
    sqlite3_clear_bindings(stmt);
    if (!ok) return false;
  }
  return step(commit_.get());
}

bool SqliteStore::step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

int SqliteStore::onWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqliteStore*>(self);
  store->uncheckpointed_.store(true, std::memory_order_relaxed);
  if (pages >= kCheckpointPages) {
    {
      std::lock_guard lock(store->mutex_);
      store->walFull_ = true;
    }
    store->wake_.notify_one();
  }
  return SQLITE_OK;
}

void SqliteStore::runCheckpoints() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, kCheckpointInterval, [this] { return stop_ || walFull_; });
    if (stop_) break;
    walFull_ = false;
    if (!uncheckpointed_.exchange(false, std::memory_order_relaxed)) continue;
    lock.unlock();
    // PASSIVE never blocks the writer; frames it cannot copy yet wait for the next round.
    sqlite3_wal_checkpoint_v2(checkpointDb_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
  }
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, LogFn log) {
  return std::make_unique<SqliteStore>(file, std::move(log));
}

std::uint64_t committedTransactions(const Store& store) {
  const auto* s = dynamic_cast<const SqliteStore*>(&store);
  return s ? s->transactions() : 0;
}

}  // namespace qb
