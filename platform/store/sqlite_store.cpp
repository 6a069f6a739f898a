#include "platform/store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// The checkpoint thread copies the WAL back into the database once a second after any commit;
// the committing thread itself keeps the log under kWalLimitPages.
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
// Back-to-back commits leave the background checkpoint no moment at which the whole log has
// been copied, so the log would never restart: past this many pages (4 MiB at 4 KiB pages) the
// committing thread checkpoints and truncates it itself, a few milliseconds once in a while.
constexpr int kWalLimitPages = 1024;
// A save file briefly held by another program (a sqlite3 shell, a backup tool) is waited for.
constexpr int kBusyTimeoutMs = 100;
// While saving fails, frame commits try again after 1, 2, 4 ... up to this many frames (about two
// seconds at 30 frames a second), without waiting for a lock, so the game keeps its frame rate.
constexpr int kMaxRetrySpacing = 64;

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

// Why an operation on the save failed, in words a player understands, and what to do about it.
struct Reason {
  std::string what, todo;
};

Reason plainReason(int rc, int sysErrno) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EFBIG || sysErrno == EDQUOT)
    return {"the save folder is full", "free some disk space"};
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return {"the save file is in use by another program", "close that program"};
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || sysErrno == EROFS ||
      sysErrno == EACCES || sysErrno == EPERM)
    return {"the save folder is read-only", "make it writable or choose another with --data-dir"};
  if (isDamagedCode(rc)) return {"the save file is damaged", "restore it from a backup"};
  if (primary == SQLITE_NOMEM) return {"the computer ran out of memory", "close other programs"};
  if (primary == SQLITE_CANTOPEN)
    return {"the save file cannot be opened", "check that the save folder can be written"};
  if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE)
    return {"the disk refused to write the save", "check that the disk has room and works"};
  if (primary == SQLITE_IOERR) return {"the disk reported a read or write error", "check the disk"};
  return {std::string("the save store reported: ") + sqlite3_errstr(rc), "check the save folder"};
}

Reason plainReason(sqlite3* db) {
  if (!db) return plainReason(SQLITE_NOMEM, 0);
  return plainReason(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

[[noreturn]] void failOpen(const fs::path& file, const Reason& r, bool damaged) {
  throw OpenError(damaged, "cannot use the save file " + file.string() + ": " + r.what + "; " +
                               r.todo + " and start the game again");
}

[[noreturn]] void failOpen(sqlite3* db, const fs::path& file) {
  failOpen(file, plainReason(db), db && isDamagedCode(sqlite3_extended_errcode(db)));
}

Db openConnection(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) failOpen(file, plainReason(db.get()), false);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// Statements in the schema or pragmas fail to prepare only when the file is someone else's
// database, which counts as damaged.
Stmt prepare(sqlite3* db, const fs::path& file, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    const bool damaged = isDamagedCode(rc) || (rc & 0xff) == SQLITE_ERROR;
    failOpen(file, damaged ? plainReason(SQLITE_CORRUPT, 0) : plainReason(db), damaged);
  }
  return Stmt(stmt);
}

void exec(sqlite3* db, const fs::path& file, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) failOpen(db, file);
}

// The first column of the first row `sql` returns, as text.
std::string queryText(sqlite3* db, const fs::path& file, const char* sql) {
  Stmt stmt = prepare(db, file, sql);
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  if (rc != SQLITE_DONE) failOpen(db, file);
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

// The folder lock: one game per save folder. flock on <stem>.lock beside the save file, held for
// the store's life and released by the system however the process ends.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& saveFile) {
    fs::path lockFile = saveFile;
    lockFile.replace_extension(".lock");
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      failOpen(saveFile, plainReason(SQLITE_CANTOPEN, errno), false);
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd_);
      if (err == EWOULDBLOCK) {
        throw OpenError(false, "the save folder " + saveFile.parent_path().string() +
                                   " is in use by another game that is running; close it "
                                   "first, or give this one another --data-dir");
      }
      failOpen(saveFile, plainReason(SQLITE_IOERR, err), false);
    }
  }
  ~FolderLock() { ::close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// The store behind Store::open: a SQLite database in WAL mode, one row per key. Reads are served
// from memory; commit() writes the dirty keys in one transaction, and a background thread with
// its own connection checkpoints the WAL so no commit ever waits for one.
class SqliteStore final : public MapStore {
 public:
  SqliteStore(fs::path file, LogFn log);
  ~SqliteStore() override;

  bool commit() override;
  bool saveNow() override;
  const std::string& saveProblem() const override { return problem_; }
  void setLog(LogFn log) override { log_ = std::move(log); }
  const fs::path& file() const override { return file_; }

  std::uint64_t transactions() const { return transactions_; }

 private:
  StoreEntries openDatabase();
  void closeDatabase();
  bool tryCommit();
  bool writePending();
  bool step(sqlite3_stmt* stmt);
  void limitWal();
  void say(const std::string& line) const {
    if (log_) log_(line);
  }

  static int onWalCommit(void* self, sqlite3*, const char*, int pages);
  void runCheckpoints();

  fs::path file_;
  LogFn log_;
  std::unique_ptr<FolderLock> lock_;
  std::uint64_t transactions_ = 0;
  std::string problem_;   // empty while saving works
  int retrySpacing_ = 0;  // frames between tries while saving fails
  int framesToRetry_ = 0;
  int walPages_ = 0;  // pages in the WAL after the last commit
  int walLimitPages_ = kWalLimitPages;

  Db db_;
  Db checkpointDb_;
  Stmt begin_, commit_, rollback_, upsert_, remove_, clear_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> uncheckpointed_{false};
  std::thread checkpointer_;
};

SqliteStore::SqliteStore(fs::path file, LogFn log) : file_(std::move(file)), log_(std::move(log)) {
  std::error_code ec;
  if (file_.has_parent_path()) {
    fs::create_directories(file_.parent_path(), ec);
    if (ec) {
      throw std::runtime_error("cannot create the folder of the save file " + file_.string() +
                               ": " + ec.message() + "; choose another with --data-dir");
    }
  }
  if (fs::is_directory(file_, ec)) {
    throw std::runtime_error("cannot use the save file " + file_.string() +
                             ": a folder has that name; move it away or choose another "
                             "--data-dir");
  }
  try {
    lock_ = std::make_unique<FolderLock>(file_);
  } catch (const OpenError& e) {
    throw std::runtime_error(e.what());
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
  saveNow();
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
    failOpen(file_, plainReason(SQLITE_CORRUPT, 0), true);
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    failOpen(file_,
             {"the save file is read-only",
              "make it (and its folder) writable, or choose another folder with --data-dir"},
             false);
  }

  // A database that holds tables but not ours, or ours with other columns, belongs to some
  // other program: treat it as damaged before anything writes to it.
  const std::string tables = queryText(db, file_, "SELECT count(*) FROM sqlite_master");
  const std::string ours = queryText(
      db, file_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='entries'");
  if (tables != "0") {
    if (ours == "0") failOpen(file_, plainReason(SQLITE_CORRUPT, 0), true);
    prepare(db, file_, "SELECT key, kind, value FROM entries");
  }

  const std::string mode = queryText(db, file_, "PRAGMA journal_mode=WAL");
  if (mode != "wal") say("save file " + file_.string() + " uses journal mode " + mode);
  exec(db, file_, "PRAGMA synchronous=NORMAL");
  exec(db, file_, "PRAGMA wal_autocheckpoint=0");
  // A log restarted after a checkpoint is cut back to this size rather than left at its largest.
  exec(db, file_, "PRAGMA journal_size_limit=1048576");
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
    if (rc != SQLITE_DONE) failOpen(db, file_);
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

bool SqliteStore::commit() {
  if (pendingChanges() == 0) return true;
  if (!problem_.empty() && --framesToRetry_ > 0) return false;
  return tryCommit();
}

bool SqliteStore::saveNow() {
  if (pendingChanges() == 0) return true;
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  return tryCommit();
}

bool SqliteStore::tryCommit() {
  if (writePending()) {
    markCommitted();
    ++transactions_;
    if (!problem_.empty()) {
      say("saving to " + file_.string() + " works again; nothing was lost");
      problem_.clear();
      sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    }
    limitWal();
    return true;
  }
  // Keep the changes pending so a later frame tries again; say so once per failing stretch.
  Reason reason = plainReason(db_.get());
  if ((sqlite3_extended_errcode(db_.get()) & 0xff) == SQLITE_READONLY) {
    // Which file is read-only: a shared-memory file left by another user or program, the save
    // file itself, or else the folder.
    const fs::path shm = withSuffix(file_, "-shm");
    if (::access(shm.c_str(), F_OK) == 0 && ::access(shm.c_str(), W_OK) != 0) {
      reason = {"the file " + shm.string() + " beside it is read-only",
                "close the game and make that file writable or remove it"};
    } else if (::access(file_.c_str(), W_OK) != 0) {
      reason = {"the save file is read-only", "make it writable"};
    }
  }
  if (!sqlite3_get_autocommit(db_.get())) step(rollback_.get());
  // Later tries do not wait for a lock: the frame must not stall while the failure lasts.
  sqlite3_busy_timeout(db_.get(), 0);
  if (problem_.empty()) {
    say("cannot save the game to " + file_.string() + ": " + reason.what + "; " + reason.todo +
        ". The game goes on and keeps trying; what was saved before is kept");
    retrySpacing_ = 1;
  } else {
    retrySpacing_ = std::min(retrySpacing_ * 2, kMaxRetrySpacing);
  }
  problem_ = reason.what;
  framesToRetry_ = retrySpacing_;
  return false;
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

void SqliteStore::limitWal() {
  if (walPages_ < walLimitPages_) return;
  // RESTART copies the log back and makes the next commit write it from its start (cut back to
  // journal_size_limit); it costs about half of a TRUNCATE's worst case.
  int logPages = 0, copied = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, &logPages, &copied);
  if (rc == SQLITE_OK) {
    walPages_ = 0;
    walLimitPages_ = kWalLimitPages;
  } else {
    // A reader (a `state dump`) holds the log: try again once it has grown a little further.
    walLimitPages_ = walPages_ + kWalLimitPages / 8;
  }
}

int SqliteStore::onWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqliteStore*>(self);
  store->walPages_ = pages;
  store->uncheckpointed_.store(true, std::memory_order_relaxed);
  return SQLITE_OK;
}

void SqliteStore::runCheckpoints() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, kCheckpointInterval, [this] { return stop_; });
    if (stop_) break;
    if (!uncheckpointed_.exchange(false, std::memory_order_relaxed)) continue;
    lock.unlock();
    // PASSIVE never blocks the writer; frames it cannot copy yet wait for the next round.
    sqlite3_wal_checkpoint_v2(checkpointDb_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
  }
}

// A file: URI for `file`; `immutable` reads it as it stands, without the WAL's shared memory.
std::string fileUri(const fs::path& file, bool immutable) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return immutable ? uri + "?immutable=1" : uri;
}

// Steps `sql` to its end; with `entries`, reads each row as an entry (rows this version cannot
// read are skipped); without, expects the single "ok" of an integrity check. Returns an SQLite
// result code (SQLITE_CORRUPT for a failed check).
int readAllRows(sqlite3* db, const char* sql, StoreEntries* entries) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (entries) {
      readRow(stmt.get(), *entries);
    } else {
      const auto* text = sqlite3_column_text(stmt.get(), 0);
      if (!text || std::string_view(reinterpret_cast<const char*>(text)) != "ok")
        return SQLITE_CORRUPT;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, LogFn log) {
  return std::make_unique<SqliteStore>(file, std::move(log));
}

std::optional<StoreEntries> readSaveFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    error = "no save file in " + file.parent_path().string() + " (looked for " + file.string() +
            "); check --data-dir";
    return std::nullopt;
  }
  if (status.type() != fs::file_type::regular) {
    error = "cannot read the save file " + file.string() + ": it is not a file";
    return std::nullopt;
  }
  // Read-only, so nothing is changed. Without a WAL file (the game empties and removes it at
  // close) the file is read as it stands, which creates nothing beside it. With one (a game
  // running, or one that was killed) the log is read too; on read-only media, where the log's
  // shared memory cannot be set up, the file is read as it stands after all.
  const bool hasWal = fs::exists(withSuffix(file, "-wal"), ec);
  for (const bool immutable : {!hasWal, true}) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(fileUri(file, immutable).c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    StoreEntries entries;
    if (rc == SQLITE_OK) rc = readAllRows(db.get(), "PRAGMA quick_check", nullptr);
    if (rc == SQLITE_OK)
      rc = readAllRows(db.get(), "SELECT key, kind, value FROM entries", &entries);
    if (rc == SQLITE_OK) return entries;
    const int primary = rc & 0xff;
    const int sysErrno = db ? sqlite3_system_errno(db.get()) : 0;
    if (!immutable && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
                       (primary == SQLITE_IOERR && (sysErrno == EROFS || sysErrno == EACCES)))) {
      continue;
    }
    if (primary == SQLITE_ERROR || isDamagedCode(rc)) {
      error = "the save file " + file.string() +
              " is damaged or is not a save; the game moves it aside and starts a new profile "
              "when it next starts (to keep the old one, restore a backup with `state load`)";
    } else {
      const Reason r = plainReason(rc, sysErrno);
      error = "cannot read the save file " + file.string() + ": " + r.what + "; " + r.todo;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::uint64_t committedTransactions(const Store& store) {
  const auto* s = dynamic_cast<const SqliteStore*>(&store);
  return s ? s->transactions() : 0;
}

}  // namespace qb
