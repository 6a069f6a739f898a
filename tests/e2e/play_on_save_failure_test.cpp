// A drift run while the game cannot save (another program holds the save file's lock, the disk
// is full, writes are refused): the run plays to its end, the player is told once why, what was
// saved before stays, and the run's money reaches the file once saving works again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/script/script.hpp"
#include "platform/store/store.hpp"
#include "tests/store/save_failures.hpp"
#include "tests/store/store_test_util.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Game seconds of a drift run: the 100 s countdown and the slow-down to the results.
constexpr double kDriftRunSeconds = 104;

std::int32_t savedMoney(const fs::path& file) {
  std::string error;
  const auto saved = readSaveFile(file, error);
  EXPECT_TRUE(saved) << error;
  if (!saved) return -1;
  const auto it = saved->find("Money");
  return it == saved->end() ? -1 : std::get<std::int32_t>(it->second);
}

TEST(PlayOnSaveFailure, ADriftRunPlaysToItsEndAndItsMoneyIsSavedOnceSavingWorks) {
  test::forEachSaveFailure([](test::SaveFailure& failure, const fs::path& folder) {
    SessionConfig config;
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.saveFile = folder / "save.db";
    config.scene = "DriftArena";
    config.driftAutopilot = true;
    std::vector<std::string> log;
    config.logSink = [&](std::string_view line) { log.emplace_back(line); };
    RecordingDisplay display;
    GameSession session(config, display);
    session.store().setInt("Money", 1000);
    ASSERT_TRUE(session.store().saveNow());
    ASSERT_FALSE(session.start());

    failure.begin(config.saveFile);
    // Something bigger than the full disk or the size limit allows, written during play.
    session.store().setString("Notes", test::bulkyValue());
    const ScriptVerbs verbs;
    EXPECT_FALSE(HeadlessRunner(session.runtime(), 30).run(nullptr, kDriftRunSeconds, verbs));
    const std::int32_t earned = session.store().getInt("Money");
    EXPECT_GT(earned, 1000) << "the run played to its end and credited its money";
    EXPECT_THAT(session.store().saveProblem(), HasSubstr(failure.says()));
    EXPECT_EQ(test::linesWith(log, "cannot save the game to " + config.saveFile.string()), 1);
    EXPECT_EQ(savedMoney(config.saveFile), 1000) << "what was saved before is kept";

    failure.end();
    EXPECT_FALSE(HeadlessRunner(session.runtime(), 30).run(nullptr, 3, verbs));
    EXPECT_THAT(session.store().saveProblem(), IsEmpty());
    EXPECT_EQ(test::linesWith(log, "works again"), 1);
    EXPECT_EQ(savedMoney(config.saveFile), earned);
    session.quit();
    EXPECT_FALSE(session.finalSave());
  });
}

TEST(PlayOnSaveFailure, AFailedLastSaveAtQuitIsReported) {
  test::TempDir dir;
  SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.saveFile = dir / "save.db";
  config.scene = "DriftArena";
  RecordingDisplay display;
  GameSession session(config, display);
  ASSERT_FALSE(session.start());
  test::LockedByAnotherProgram lock;
  lock.begin(config.saveFile);
  session.store().setInt("Money", 5);
  session.quit();
  const auto error = session.finalSave();
  ASSERT_TRUE(error);
  EXPECT_THAT(*error, HasSubstr("could not be saved at quit: the save file is in use by another "
                                "program"));
  lock.end();
}

TEST(PlayOnSaveFailure, ASecondGameOnTheSaveFolderIsRefused) {
  test::TempDir dir;
  SessionConfig config;
  config.scenesDir = QB_SOURCE_SCENES_DIR;
  config.saveFile = dir / "save.db";
  RecordingDisplay display;
  GameSession first(config, display);
  RecordingDisplay otherDisplay;
  try {
    GameSession second(config, otherDisplay);
    ADD_FAILURE() << "a second game opened the save folder";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("is in use by another game"));
  }
}

}  // namespace
}  // namespace qb
