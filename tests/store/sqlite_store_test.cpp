/*
 * Runs the SQLite store on real files in a temporary folder, closing and reopening it to see what
 * reached the disk. Lines collected through `openLogged` show what opening did: a readable file
 * logs nothing, a damaged one logs a single line saying where it was moved. A file that is merely
 * unusable must throw and stay where it is. Most stores live in inner scopes, because the
 * destructor writes pending changes and the next step needs the file closed.
 */
#include "platform/store/sqlite_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/store.hpp"
#include "tests/store/store_test_util.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::expectSameEntries;
using test::readBytes;
using test::TempDir;
using test::writeBytes;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// `log` comes before `store` because members are destroyed in reverse order: the sink writes into
// `log`, which must outlive the store.
struct Opened {
  std::vector<std::string> log;
  std::unique_ptr<Store> store;
};

Opened openLogged(const fs::path& file) {
  Opened o;
  o.store = Store::open(file, [log = &o.log](std::string_view line) { log->emplace_back(line); });
  return o;
}

// `get_if` gives null for the kinds a value does not hold, so one setter runs per entry. Nothing
// is committed here; that is left to the caller or the store's destructor.
void setAll(Store& store, const StoreEntries& entries) {
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
  }
}

// The bytes of a healthy save file with enough entries to span many pages.
std::string healthySaveBytes(const fs::path& file) {
  {
    // 500 values of 100 bytes make at least 50,000 bytes, well past the 8192 at which a case below
    // cuts the file. The scope closes the store before the main file is read, so no entries are
    // left behind in the WAL.
    auto store = Store::open(file, nullptr);
    for (int i = 0; i < 500; ++i)
      store->setString("Key" + std::to_string(i), std::string(100, 'x'));
  }
  std::string bytes = readBytes(file);
  fs::remove(file);
  return bytes;
}

TEST(SqliteStore, KeepsEveryKindAcrossReopen) {
  TempDir dir;
  // Neither `new` nor `new/folders` exists yet, so opening has to create both.
  const fs::path file = dir / "new/folders/save.db";
  const StoreEntries entries = test::trickyEntries();
  {
    Opened o = openLogged(file);
    EXPECT_EQ(o.store->file(), file);
    setAll(*o.store, entries);
    o.store->commit();
    EXPECT_THAT(o.log, IsEmpty());
  }
  Opened o = openLogged(file);
  EXPECT_THAT(o.log, IsEmpty());
  expectSameEntries(o.store->snapshot(), entries);

  Store& s = *o.store;
  EXPECT_EQ(s.getInt("Money"), 1000);
  EXPECT_EQ(s.getInt("money"), -7);
  EXPECT_EQ(s.getInt("MONEY"), 0);
  EXPECT_EQ(s.getString("Name"), "Türkçe ğüşiöç ÄÖÜß");
  // The default differs from the stored value, so a failed lookup cannot pass for a successful
  // one.
  EXPECT_EQ(s.getFloat("Tenth", 5.0f), 0.1f);
  // Another kind reads as the default.
  EXPECT_EQ(s.getInt("Name"), 0);
  EXPECT_EQ(s.getFloat("Money", 5.0f), 5.0f);
  EXPECT_EQ(s.getString("Tenth"), "");
  // `getString` gives "" for a missing key too; `hasKey` is what tells a stored empty string from
  // none.
  EXPECT_TRUE(s.hasKey("Empty"));
  EXPECT_FALSE(s.hasKey("Missing"));
}

TEST(SqliteStore, DestructorCommitsAndDeleteAllSticks) {
  TempDir dir;
  const fs::path file = dir / "save.db";
  {
    // No commit in this scope: both values reach the file only through the destructor.
    auto store = Store::open(file, nullptr);
    store->setInt("Money", 5);
    store->setString("Car0", "one");
  }
  {
    auto store = Store::open(file, nullptr);
    EXPECT_EQ(store->getInt("Money"), 5);
    EXPECT_EQ(store->getString("Car0"), "one");
    store->deleteAll();
    store->commit();
  }
  {
    auto store = Store::open(file, nullptr);
    EXPECT_THAT(store->snapshot(), IsEmpty());
    // Keys written after a wipe in the same commit survive it.
    store->setInt("Old", 1);
    store->commit();
    // "Old" is already in the file, so the wipe must remove it there while sparing "New", which is
    // still pending. The destructor writes both steps.
    store->deleteAll();
    store->setInt("New", 2);
  }
  auto store = Store::open(file, nullptr);
  EXPECT_EQ(store->snapshot(), (StoreEntries{{"New", 2}}));
}

TEST(SqliteStore, UnchangedWriteDoesNoDatabaseWork) {
  TempDir dir;
  const fs::path file = dir / "save.db";
  auto store = Store::open(file, nullptr);
  store->setInt("Money", 5);
  store->setFloat("Speed", 1.5f);
  store->setString("Name", "Ayşe");
  store->commit();
  // Three writes and one commit make one transaction. The later counts build on this one, hence
  // the ASSERT.
  ASSERT_EQ(committedTransactions(*store), 1u);
  // `+=` changes a temporary copy of the path and adds no separator, giving `save.db-wal` and
  // leaving `file` as it was.
  const auto walSize = fs::file_size(fs::path(file) += "-wal");

  store->commit();  // nothing pending
  store->setInt("Money", 5);
  store->setFloat("Speed", 1.5f);
  store->setString("Name", "Ayşe");
  store->commit();
  EXPECT_EQ(committedTransactions(*store), 1u);
  EXPECT_EQ(fs::file_size(fs::path(file) += "-wal"), walSize);

  // A real change must still raise the count, which shows that the steady count above was not a
  // stuck counter.
  store->setInt("Money", 6);
  store->commit();
  EXPECT_EQ(committedTransactions(*store), 2u);
}

TEST(SqliteStore, UnreadableFileIsMovedAsideAndReplaced) {
  TempDir dir;
  const std::string healthy = healthySaveBytes(dir / "healthy.db");
  std::string garbage(3000, '\0');
  // A repeatable pattern of bytes from 0 to 250: 0, 138, 25 and so on. The leading zero already
  // rules out SQLite's file header.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  const std::string otherDb = [&] {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    // A valid SQLite file whose `entries` table has the single column `x`: being a readable
    // database is not enough to be accepted as a save.
    sqlite3_exec(db, "CREATE TABLE entries (x); INSERT INTO entries VALUES (1)", 0, 0, 0);
    sqlite3_close(db);
    return readBytes(dir / "other.db");
  }();

  // Cutting at 50 bytes ends inside SQLite's 100-byte header; cutting at 8192 keeps the header but
  // loses later pages.
  struct Case {
    const char* name;
    std::string bytes;
    std::string wal;  // written as <file>-wal when not empty
  } cases[] = {
      {"garbage", garbage, ""},
      {"garbage with a stale WAL", garbage, garbage.substr(0, 1000)},
      {"truncated header", healthy.substr(0, 50), ""},
      {"truncated pages", healthy.substr(0, 8192), ""},
      {"another program's database", otherDb, ""},
  };
  const std::regex movedLine(
      "save file (.*) was not readable; moved it to (.*) and started a new one");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reuses this name, so the moved files gather in one folder and would collide if
    // their new names were not unique.
    const fs::path file = dir / "save.db";
    writeBytes(file, c.bytes);
    if (!c.wal.empty()) writeBytes(fs::path(file) += "-wal", c.wal);

    fs::path moved;
    {
      Opened o = openLogged(file);
      ASSERT_EQ(o.log.size(), 1u);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(o.log[0], m, movedLine)) << o.log[0];
      EXPECT_EQ(m[1].str(), file.string());
      moved = m[2].str();
      // The path's dots are escaped to match literally. The optional number at the end leaves room
      // for files moved within the same second.
      EXPECT_TRUE(std::regex_match(
          moved.string(), std::regex(std::regex_replace(file.string(), std::regex("\\."), "\\.") +
                                     R"(\.damaged-\d{8}T\d{6}Z(-\d+)?)")))
          << moved;
      EXPECT_THAT(o.store->snapshot(), IsEmpty());
      // The replacement must be usable at once; closing the scope saves this value for the reopen
      // below.
      o.store->setInt("Money", 3);
    }
    // Trying to open the file must not have altered it: the player's bytes are kept exactly, along
    // with any WAL.
    EXPECT_EQ(readBytes(moved), c.bytes);
    if (!c.wal.empty()) {
      EXPECT_EQ(readBytes(fs::path(moved) += "-wal"), c.wal);
    }

    Opened o = openLogged(file);
    EXPECT_THAT(o.log, IsEmpty());
    EXPECT_EQ(o.store->getInt("Money"), 3);
    // The store is closed before its file is removed, so the next case does not start beside a
    // database still in use.
    o.store.reset();
    fs::remove(file);
  }

  // Every damaged file is still there, none overwritten by a later one.
  int movedFiles = 0;
  // Companion files carry the moved name plus `-wal` or `-shm`; leaving them out counts one file
  // per case.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      ++movedFiles;
    }
  }
  EXPECT_EQ(movedFiles, std::size(cases));
}

TEST(SqliteStore, UnusableFileThrowsNamingIt) {
  TempDir dir;
  // Opened by the locking case and held until after the loop, so the lock lasts while the store
  // tries to open. Closing it rolls back the unfinished insert.
  sqlite3* locker = nullptr;
  struct Case {
    const char* name;
    // Run inside the loop rather than while the table is built, so a skipped case changes nothing
    // on disk.
    std::function<fs::path()> setUp;
    bool needsPermissions;  // root ignores file permissions
    const char* says;       // what happened, in plain words
  } cases[] = {
      {"a folder in the way",
       [&] {
         fs::create_directories(dir / "folder.db");
         return dir / "folder.db";
       },
       false, "a folder has that name"},
      {"a file in the way of the folder",
       [&] {
         writeBytes(dir / "plain", "x");
         return dir / "plain/save.db";
       },
       false, "cannot create the folder"},
      {"locked by another program",
       [&] {
         const fs::path file = dir / "locked.db";
         sqlite3_open(file.c_str(), &locker);
         sqlite3_exec(locker,
                      "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE t (x); BEGIN EXCLUSIVE; "
                      "INSERT INTO t VALUES (1)",
                      0, 0, 0);
         return file;
       },
       false, "the save file is in use by another program"},
      {"a read-only file",
       [&] {
         const fs::path file = dir / "readonly.db";
         // The temporary store is destroyed at the end of this statement, so the file is written
         // and closed before it turns read-only.
         Store::open(file, nullptr)->setInt("Money", 1);
         fs::permissions(file, fs::perms::owner_read);
         return file;
       },
       true, "the save file is read-only"},
      {"a read-only folder",
       [&] {
         fs::create_directories(dir / "sealed");
         // Read and execute rights let the folder be listed and entered, but no file can be
         // created in it.
         fs::permissions(dir / "sealed", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "sealed/save.db";
       },
       true, "read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && ::geteuid() == 0) continue;
    const fs::path file = c.setUp();
    std::vector<std::string> log;
    try {
      Store::open(file, [&](std::string_view line) { log.emplace_back(line); });
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(file.string()));
      EXPECT_THAT(e.what(), HasSubstr(c.says));
      // No database statements, and nothing that contradicts itself.
      EXPECT_THAT(e.what(), ::testing::Not(::testing::ContainsRegex(
                                "PRAGMA|CREATE|SELECT|not an error|unable to open")));
    }
    EXPECT_THAT(log, IsEmpty());
  }
  sqlite3_close(locker);
  std::error_code ec;
  // Without its rights back, the folder could not be cleaned up. The error code covers a run as
  // root, where the case was skipped and the folder does not exist.
  fs::permissions(dir / "sealed", fs::perms::owner_all, ec);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // A save that is locked, read-only or blocked is not damaged, so none may be moved aside.
    EXPECT_THAT(entry.path().string(), ::testing::Not(HasSubstr(".damaged-")));
  }
}

}  // namespace
}  // namespace qb
