// Saving that fails (another program's lock, a full disk, refused writes): the changes stay in
// memory and reach the file once writing works again, and nothing saved before is lost. Also the
// folder lock that keeps a second game off a save folder, and the size the write-ahead log keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.hpp"
#include "tests/store/save_failures.hpp"
#include "tests/store/store_test_util.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Makes saving fail, or opens a save folder twice, and compares what the store holds in memory
// with what the file holds. The store is written through set calls followed by commit, or through
// replaceAll, and is then closed and opened again to see what really reached the disk. Closing
// comes first because an open store keeps its folder locked. The last test watches the size of the
// write-ahead log over many commits.
TEST(SaveFailure, ChangesWaitInMemoryAndAreSavedOnceWritingWorksAgain) {
  test::forEachSaveFailure([](test::SaveFailure& failure, const fs::path& folder) {
    const fs::path file = folder / "save.db";
    std::vector<std::string> log;
    auto store = Store::open(file, [&](std::string_view line) { log.emplace_back(line); });
    store->setInt("Money", 1000);
    store->setString("Language", "TR");
    ASSERT_TRUE(store->commit());

    failure.begin(file);
    store->setInt("Money", 2500);
    store->setString("Notes", test::bulkyValue());
    // A failed commit keeps the changes, so it can be tried again every frame. The problem is
    // logged once for all hundred attempts.
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(store->commit());
    EXPECT_EQ(store->getInt("Money"), 2500);
    EXPECT_THAT(store->saveProblem(), HasSubstr(failure.says()));
    EXPECT_EQ(test::linesWith(log, "cannot save the game to " + file.string()), 1);
    // What was saved before is still there, and only that.
    std::string error;
    // Read from the file while the failure lasts: Money is still 1000 there although memory says
    // 2500, and Notes is absent.
    const auto saved = readSaveFile(file, error);
    ASSERT_TRUE(saved) << error;
    test::expectSameEntries(*saved, {{"Language", std::string("TR")}, {"Money", 1000}});

    failure.end();
    bool savedAgain = false;
    // The first commit after the failure ends doesn't have to succeed; the loop allows 200
    // attempts and stops at the first that does.
    for (int frame = 0; frame < 200 && !savedAgain; ++frame) savedAgain = store->commit();
    EXPECT_TRUE(savedAgain);
    EXPECT_THAT(store->saveProblem(), IsEmpty());
    EXPECT_EQ(test::linesWith(log, "works again"), 1);
    store.reset();

    auto reopened = Store::open(file, nullptr);
    EXPECT_EQ(reopened->getInt("Money"), 2500);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the bulky value.
    EXPECT_TRUE(reopened->getString("Notes") == test::bulkyValue());
    EXPECT_EQ(reopened->getString("Language"), "TR");
  });
}

TEST(SaveFailure, ReplaceAllThatCannotSaveLeavesStoreAndFileAsTheyWere) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  auto store = Store::open(file, nullptr);
  store->setInt("Money", 1000);
  ASSERT_TRUE(store->commit());
  test::LockedByAnotherProgram lock;
  lock.begin(file);
  // Unlike a set call, which waits in memory for a later commit, a replaceAll that can't save
  // changes nothing: neither Money 5 nor Car3 may appear in the snapshot.
  EXPECT_FALSE(store->replaceAll({{"Money", 5}, {"Car3", 1}}));
  test::expectSameEntries(store->snapshot(), {{"Money", 1000}});
  lock.end();
  // This commit would write any entries left over from the refused replacement, and the reopened
  // file shows there were none.
  EXPECT_TRUE(store->commit());
  store.reset();
  test::expectSameEntries(Store::open(file, nullptr)->snapshot(), {{"Money", 1000}});
}

TEST(SaveFolderLock, ASecondStoreOnTheFolderIsRefusedAndTouchesNothing) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  auto first = Store::open(file, nullptr);
  first->setInt("Money", 700);
  ASSERT_TRUE(first->commit());
  // The file's bytes are kept to show that the refused open didn't write to it.
  const std::string bytes = test::readBytes(file);
  std::vector<std::string> log;
  try {
    Store::open(file, [&](std::string_view line) { log.emplace_back(line); });
    // Reached only if the second open succeeds; the expected path leaves through the exception.
    ADD_FAILURE() << "a second store opened the folder";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(),
                HasSubstr("save folder " + dir.path().string() + " is in use by another game"));
  }
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(test::readBytes(file), bytes);
  first->setInt("Money", 800);
  EXPECT_TRUE(first->commit());
  first.reset();
  // Free again once the first one closed.
  EXPECT_EQ(Store::open(file, nullptr)->getInt("Money"), 800);
}

TEST(SaveWal, BackToBackCommitsKeepTheLogSmall) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  auto store = Store::open(file, nullptr);
  for (int i = 0; i < 300; ++i) store->setInt("Car" + std::to_string(i), i % 2);
  std::uintmax_t largest = 0;
  std::error_code ec;
  for (int frame = 0; frame < 5000; ++frame) {
    store->setInt("Money", frame);
    ASSERT_TRUE(store->commit());
    // The suffix is added to a temporary copy of the path, giving save.db-wal and leaving file
    // unchanged. If the log doesn't exist at that moment, ec is set and the sample is skipped.
    const auto size = fs::file_size(fs::path(file) += "-wal", ec);
    if (!ec) largest = std::max(largest, size);
  }
  // 8 << 20 is 8388608 bytes, a fixed bound that 5000 commits in a row must stay under.
  EXPECT_LT(largest, 8u << 20);
  store.reset();
  // The last value written must survive closing, so a small log hasn't cost any data.
  EXPECT_EQ(Store::open(file, nullptr)->getInt("Money"), 4999);
}

}  // namespace
}  // namespace qb
