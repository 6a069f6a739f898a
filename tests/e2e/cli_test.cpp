// The built program as a player or a maintainer runs it: headless runs, the saved-state tools
// and their errors.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "tests/e2e/run_game.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::game;
using test::Outcome;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the built program as a separate process and judges it by its exit status, its output and
// the save folder it leaves behind. Each test gets its own temporary folder, which is removed
// before and after it; input files are written there, and the save lives in its data subfolder,
// which the program creates when needed. Most tests run a game or load a state, then read the save
// back through the program's own state dump and compare texts. Statuses carry meaning: 0 is
// success, 2 a refused command line or refused content, and 1 a failure of the surroundings, such
// as a save in use.
class Cli : public ::testing::Test {
 protected:
  // The process id and the test name keep test processes that run side by side out of each other's
  // folders. The test name can be read here because the fixture is built while its test is
  // current.
  fs::path dir =
      fs::temp_directory_path() / ("qb_e2e_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // A process id can come round again, so leftovers of an interrupted run may sit under the same
    // name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string data() const { return "--data-dir " + (dir / "data").string(); }
  // Binary mode keeps the bytes as given, a NUL included. The stream is a temporary that closes at
  // the end of its statement, so the file is complete when the path is returned. The parent folder
  // must exist already: a failed open is not reported.
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  // A failed dump marks the test as failed but still returns the output, so the comparison that
  // follows runs as well.
  std::string dump() {
    Outcome r = game("state dump " + data());
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
};

TEST_F(Cli, FirstRunOnAGermanDeviceThenTheSecondRunMigrates) {
  Outcome first = game("--headless --seconds 1 --device-language de " + data());
  ASSERT_EQ(first.status, 0) << first.out;
  std::string state = dump();
  EXPECT_THAT(state, HasSubstr(R"({"key":"Language","kind":"string","value":"ALM"})"));
  EXPECT_THAT(state, HasSubstr(R"({"key":"FirstPlay","kind":"int","value":1})"));
  EXPECT_THAT(state, HasSubstr(R"({"key":"Car0","kind":"int","value":1})"));
  EXPECT_THAT(state, HasSubstr(R"({"key":"Money","kind":"int","value":1000})"));
  // The key appears only after the second start, so its absence here shows that the migration
  // belongs to a later run and not to the creation of a new profile.
  EXPECT_THAT(state, Not(HasSubstr("ChangedCars")));

  Outcome second = game("--headless --seconds 1 --device-language de " + data());
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_THAT(dump(), HasSubstr(R"({"key":"ChangedCars","kind":"int","value":1})"));
}

TEST_F(Cli, BadCommandLinesAndScriptsExitWithStatusTwo) {
  const fs::path badScript = write("bad.txt", "wait 0.1\nfly to the moon\n");
  const fs::path goodScript = write("good.txt", "# comment\nwait 0.2\nlanguage tr\nwait 0.1\n");
  // One mebibyte on a single line: the error has to name the line without echoing the text, which
  // the size check after the run measures.
  const fs::path longLine = write("long.txt", std::string(1 << 20, 'x') + "\n");
  const fs::path longClick = write("click.txt", "click " + std::string(1 << 20, 'p') + "\n");
  // Waits are limited to one day, 86400 s. Both this value and the 1e12 below are well-formed
  // numbers and are refused for their size alone.
  const fs::path hugeWait = write("huge.txt", "wait 1e18\n");
  const fs::path endlessWait = write("endless.txt", "wait 1e12\n");
  const fs::path commented = write("commented.txt", "wait 0.2 # a note\nlanguage tr\t# another\n");
  const fs::path badClock = write("clock.txt", "clock +1d\nclock tomorrow\n");
  // Covers the forms a clock line accepts: an absolute time, a step forward in days and a step
  // back in hours, with waits between them so that the game runs at the changed times.
  const fs::path clockScript =
      write("clocks.txt", "clock 2027-01-05T09:00:00\nwait 0.1\nclock +1d\nclock -3h\nwait 0.1\n");
  // Expected status and a text that the output must contain. The table also holds commands that
  // succeed, so that strict parsing is not bought by refusing valid input. 2027-02-29 is well
  // formed but no real day, as 2027 is not a leap year; the empty command line is the one case
  // with status 1.
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--no-such-flag", 2, "--no-such-flag"},
      {"--headless --fps zero", 2, "--fps"},
      {"--headless --script " + badScript.string() + " " + data(), 2, "line 2"},
      {"--headless --script " + (dir / "missing.txt").string(), 2, "missing.txt"},
      {"--headless --script " + dir.string(), 2, "it is a folder, not a file"},
      {"--headless --script " + longLine.string() + " " + data(), 2, "line 1: unknown command"},
      {"--headless --script " + longClick.string() + " " + data(), 2, "no visible object 'ppp"},
      {"--headless --script " + hugeWait.string() + " " + data(), 2, "from 0 to 86400"},
      {"--headless --script " + endlessWait.string() + " " + data(), 2, "from 0 to 86400"},
      {"--headless --script " + commented.string() + " " + data(), 0, "width"},
      {"--headless --seconds nan", 2, "--seconds needs a number"},
      {"--headless --seconds inf", 2, "--seconds needs a number"},
      {"--headless --seconds 1e300", 2, "--seconds needs a number"},
      {"--headless --seconds 86401", 2, "at most 86400"},
      {"--headless --seconds 0x10", 2, "'0x10'"},
      {"--headless --seconds ' 5'", 2, "' 5'"},
      {"--headless --fps 30.5", 2, "--fps needs a whole number"},
      {"--after-seconds nan", 2, "--after-seconds needs a number"},
      {"--after-seconds 1e308", 2, "--after-seconds needs a number"},
      {"--headless --script " + goodScript.string() + " " + data(), 0, "width"},
      {"--help", 0, "state load FILE"},
      {"--headless --clock 2027-02-29T09:00:00 " + data(), 2, "2027-02-29T09:00:00"},
      {"--headless --clock 2027-01-05 " + data(), 2, "YYYY-MM-DDTHH:MM:SS"},
      {"--headless --script " + badClock.string() + " " + data(), 2, "line 2"},
      {"--headless --clock 2027-01-05T09:00:00 --seconds 0.1 --script " + clockScript.string() +
           " " + data(),
       0, "width"},
      {"--help", 0, "--clock YYYY-MM-DDTHH:MM:SS"},
      {"--help", 0, "clock +1d"},
      {"", 1, "--headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = game(c.args);
    // The failure message is cut to 2000 characters, so a program that did echo a huge line would
    // not flood the test log.
    EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
    EXPECT_THAT(r.out, HasSubstr(c.says));
    // A bad line or word is quoted only in part.
    if (c.status == 2) {
      EXPECT_LT(r.out.size(), 4000u);
    }
  }
}

TEST_F(Cli, StateLoadReplacesTheStoreOrRefusesAndChangesNothing) {
  const fs::path profile = write("profile.jsonl",
                                 "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n"
                                 "{\"key\":\"Language\",\"kind\":\"string\",\"value\":\"TR\"}\n");
  Outcome load = game("state load " + profile.string() + " " + data());
  ASSERT_EQ(load.status, 0) << load.out;
  const std::string loaded = dump();
  // The dump is ordered by key, so Language comes first although the file gave Money first.
  // Comparing the whole text also shows that the load kept no other key.
  EXPECT_EQ(loaded,
            "{\"key\":\"Language\",\"kind\":\"string\",\"value\":\"TR\"}\n"
            "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n");

  // The first line is valid and the second lacks its value. Loading line by line would leave Money
  // at 9; the file has to be checked as a whole before the store changes, so Money stays 250.
  const fs::path bad = write("bad.jsonl",
                             "{\"key\":\"Money\",\"kind\":\"int\",\"value\":9}\n"
                             "{\"key\":\"Car1\",\"kind\":\"int\"}\n");
  Outcome refused = game("state load " + bad.string() + " " + data());
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.out, HasSubstr("line 2"));
  EXPECT_EQ(dump(), loaded);

  // The dump is itself a loadable backup.
  const fs::path backup = write("backup.jsonl", loaded);
  EXPECT_EQ(game("state load " + backup.string() + " " + data()).status, 0);
  EXPECT_EQ(dump(), loaded);
}

TEST_F(Cli, StateLoadRefusesWhatWouldLoseTheProfile) {
  const std::string profile = "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n";
  ASSERT_EQ(game("state load " + write("profile.jsonl", profile).string() + " " + data()).status,
            0);
  const std::string before = dump();
  // The start of an entry whose string is still open; the oversized case adds its text and the
  // closing quote. That text is 1048577 bytes, one more than 1 MiB.
  const std::string line = R"({"key":"Note","kind":"string","value":")";
  // A path that gives no readable file ends with status 1, and content that is read but refused
  // ends with status 2. In the NUL case the string is joined as std::string, because a plain C
  // string would end at the NUL and the bytes after it would never reach the file.
  struct Case {
    const char* name;
    std::string path;  // the file given to state load
    int status;
    const char* says;
  } cases[] = {
      {"an empty file", write("empty.jsonl", "").string(), 2, "nothing to load"},
      {"blank lines", write("blank.jsonl", "\n  \n\t\n").string(), 2, "nothing to load"},
      {"/dev/null", "/dev/null", 1, "no readable file"},
      {"a folder", dir.string(), 1, "it is a folder"},
      {"a missing file", (dir / "missing.jsonl").string(), 1, "no readable file"},
      {"Money as a float",
       write("float.jsonl", "{\"key\":\"Money\",\"kind\":\"float\",\"value\":50000}\n").string(), 2,
       "line 1: key \"Money\" holds an int in the game, not a float"},
      {"a car as a string",
       write("car.jsonl", "{\"key\":\"Car7\",\"kind\":\"string\",\"value\":\"1\"}\n").string(), 2,
       "key \"Car7\" holds an int in the game, not a string"},
      {"Language as an int",
       write("lang.jsonl", "{\"key\":\"Language\",\"kind\":\"int\",\"value\":1}\n").string(), 2,
       "holds a string in the game"},
      {"half a coin",
       write("half.jsonl", "{\"key\":\"Money\",\"kind\":\"int\",\"value\":2.5}\n").string(), 2,
       "int value 2.5 is not an integer"},
      {"a value over 1 MiB",
       write("big.jsonl", line + std::string((1 << 20) + 1, 'x') + "\"}\n").string(), 2,
       "the limit is 1 MiB"},
      {"bytes after a NUL",
       write("nul.jsonl",
             std::string(R"({"key":"Money","kind":"int","value":9})") + '\0' + "garbage\n")
           .string(),
       2, "line 1: holds a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = game("state load " + c.path + " " + data());
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.says));
    // Each refusal must also tell the player that the save was kept, and the dump below checks
    // that this is true.
    EXPECT_THAT(r.out, HasSubstr("unchanged"));
    // This bound matters for the oversized value, which must not be quoted back in full.
    EXPECT_LT(r.out.size(), 1000u);
    EXPECT_EQ(dump(), before);
  }

  // A whole number written with a fraction is that number.
  const fs::path whole =
      write("whole.jsonl", "{\"key\":\"Money\",\"kind\":\"int\",\"value\":3.0}\n");
  // The counterpart of the refused 2.5: what counts is whether the value is whole, not how it is
  // written, and the dump shows it as a plain 3.
  ASSERT_EQ(game("state load " + whole.string() + " " + data()).status, 0);
  EXPECT_THAT(dump(), HasSubstr(R"({"key":"Money","kind":"int","value":3})"));
}

TEST_F(Cli, StateLoadThatCannotSaveExitsOneAndChangesNothing) {
  const std::string profile = "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n";
  const fs::path file = write("profile.jsonl", profile);
  ASSERT_EQ(game("state load " + file.string() + " " + data()).status, 0);
  const fs::path richer =
      write("richer.jsonl", "{\"key\":\"Money\",\"kind\":\"int\",\"value\":99999}\n");
  sqlite3* other = nullptr;
  sqlite3_open((dir / "data/save.db").c_str(), &other);
  // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the program's own
  // write finds the database busy. The connection has to stay open until the program has ended.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Outcome r = game("state load " + richer.string() + " " + data());
  // The lock is given up before any check runs, so a failed check cannot leave the database held
  // for the dump that follows.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("the save file is in use by another program"));
  EXPECT_THAT(r.out, HasSubstr("the save is unchanged"));
  EXPECT_THAT(r.out, Not(HasSubstr("loaded 1 keys")));
  // The profile text is already in the form a dump prints, so it can be compared directly; 99999
  // anywhere in the dump would fail this.
  EXPECT_EQ(dump(), profile);
}

// Every file in `folder` with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  // Keyed by file name, so two snapshots compare equal whatever order the directory is listed in.
  std::map<std::string, std::string> files;
  // With an error code the iterator does not throw: a folder that cannot be opened gives an empty
  // map.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

TEST_F(Cli, StateDumpReadsWithoutCreatingMovingOrChangingAnything) {
  // A mistyped folder: reported, and not created.
  Outcome missing = game("state dump --data-dir " + (dir / "typo").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.out, HasSubstr("no save file in " + (dir / "typo").string()));
  EXPECT_FALSE(fs::exists(dir / "typo"));

  // A healthy save: dumped, and the folder stays exactly as it was.
  ASSERT_EQ(game("--headless --seconds 0.5 " + data()).status, 0);
  // The snapshot holds all files with their bytes, so a side file that the dump left next to the
  // database would be noticed too.
  const auto healthy = folderContents(dir / "data");
  EXPECT_THAT(dump(), HasSubstr("\"FirstPlay\""));
  EXPECT_EQ(folderContents(dir / "data"), healthy);

  // A damaged save: reported, and left where and as it is.
  write("data/save.db", std::string(4096, 'x'));
  // 4096 letters x have no SQLite header, so this cannot be opened as a database. A game start
  // would move such a file aside; a dump has to leave it under its own name.
  const auto damaged = folderContents(dir / "data");
  Outcome r = game("state dump " + data());
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.out, HasSubstr("is damaged or is not a save"));
  // The player gets a sentence about the save, not the text of the query that failed.
  EXPECT_THAT(r.out, Not(HasSubstr("SELECT")));
  EXPECT_EQ(folderContents(dir / "data"), damaged);
}

TEST_F(Cli, StateDumpReadsASaveOnReadOnlyMedia) {
  ASSERT_EQ(game("--headless --seconds 0.5 " + data()).status, 0);
  const std::string expected = dump();
  const fs::path media = dir / "media";
  fs::create_directories(media);
  // Mounting needs privileges that an ordinary user lacks, and the test is skipped without them. A
  // mount is used because file permissions would not stop a test that runs as root.
  if (::mount("tmpfs", media.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "mounting is not permitted here";
  fs::copy_file(dir / "data/save.db", media / "save.db");
  // The mount starts writable so that the save can be copied in, and is then remounted read-only.
  // The result is only stored here: an assertion that returned at this point would leave the mount
  // in place.
  const bool readOnly =
      ::mount("tmpfs", media.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
  Outcome r = game("state dump --data-dir " + media.string());
  ::umount2(media.c_str(), MNT_DETACH);
  // Checked after the unmount, so the folder can be removed even when the remount failed.
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, expected);
}

TEST_F(Cli, ASecondGameOnTheSaveFolderSaysSoAndTouchesNothing) {
  ASSERT_EQ(game("--headless --seconds 0.5 " + data()).status, 0);
  const fs::path endless = write("endless.txt", "wait 86400\n");
  // The first game is started directly and not through the helper, because the test needs its
  // process id to stop it and must go on while it runs.
  const std::string program = std::string(QB_BINARY_DIR) + "/app/quellborne";
  const std::string dataDir = (dir / "data").string();
  const pid_t first = fork();
  if (first == 0) {
    // The child's output is dropped so that it does not mix with the test's own.
    std::freopen("/dev/null", "w", stdout);
    // An arena's physics makes the day-long wait take long enough (an idle garage would not).
    execl(program.c_str(), program.c_str(), "--headless", "--scene", "DriftArena", "--script",
          endless.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl failed. _exit leaves at once, so the forked copy does not go on
    // running tests or flush buffers that it shares with the parent.
    _exit(127);
  }
  ASSERT_GT(first, 0);
  // Wait until the first game holds the folder and has its save open (the write-ahead log is
  // there), so every file it makes exists before the second game starts.
  bool held = false;
  // Up to 500 tries with a pause of 10 ms, about five seconds, before the wait is given up.
  for (int i = 0; i < 500 && !held; ++i) {
    // Opened without O_CREAT, so the probe cannot create the lock file itself and mistake it for
    // the game's.
    const int fd = ::open((dir / "data/save.lock").c_str(), O_RDWR);
    // A lock that cannot be taken means the game holds it. If the probe does get the lock, closing
    // the descriptor below gives it back.
    held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && fs::exists(dir / "data/save.db-wal");
    if (fd >= 0) ::close(fd);
    if (!held) ::usleep(10000);
  }
  const auto before = folderContents(dir / "data");
  Outcome second = game("--headless --seconds 5 " + data());
  // Taken while the first game is still alive, since the folder's state after a kill is not what
  // is being tested.
  const auto after = folderContents(dir / "data");
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  // Checked only after the first game has been killed and waited for, because an early return
  // would leave it running.
  ASSERT_TRUE(held);
  EXPECT_EQ(second.status, 1) << second.out;
  EXPECT_THAT(second.out, HasSubstr("the save folder " + dataDir +
                                    " is in use by another game that is running"));
  // The first game may have saved meanwhile; the second added nothing.
  for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name;
}

TEST_F(Cli, ARunWhoseLastSaveFailsExitsOne) {
  ASSERT_EQ(game("--headless --seconds 0.5 " + data()).status, 0);
  // The comparison value is read before the lock is taken, from a save that the short first run
  // created.
  const std::string before = dump();
  sqlite3* other = nullptr;
  sqlite3_open((dir / "data/save.db").c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A drift run that earns money, all of it while another program holds the save.
  Outcome r = game("--headless --scene DriftArena --autopilot drift --seconds 104 " + data());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.status, 1) << r.out;
  // Shows that the run reached its end and credited money, so there was something to lose when the
  // last save failed.
  EXPECT_THAT(r.out, HasSubstr("time up"));
  EXPECT_THAT(r.out, HasSubstr("cannot save the game to"));
  EXPECT_THAT(r.out, HasSubstr("could not be saved at quit: the save file is in use by another "
                               "program"));
  // The earned money is missing from the save, which is why the run may not end with status 0.
  EXPECT_EQ(dump(), before);
}

// A full drift-arena run with the autopilot: the scorer credits a quarter of the total once, the
// high score takes the run's total, and the same run repeats exactly.
TEST_F(Cli, AutopilotDriftRunCreditsItsMoneyOnceAndRepeats) {
  // A known balance makes the credited sum checkable: after the run Money has to be exactly 1000
  // plus the amount in the log.
  const fs::path profile =
      write("money.jsonl", "{\"key\":\"Money\",\"kind\":\"int\",\"value\":1000}\n");
  ASSERT_EQ(game("state load " + profile.string() + " " + data()).status, 0);
  const std::string run = "--headless --scene DriftArena --autopilot drift --seconds 104 ";
  Outcome first = game(run + data());
  ASSERT_EQ(first.status, 0) << first.out;

  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(first.out, m, std::regex(R"(time up: total (\d+) points, \+(\d+) money)")))
      << first.out;
  const int total = std::stoi(m[1]);
  const int money = std::stoi(m[2]);
  EXPECT_GT(money, 0);
  // Integer division that rounds up: a total of 1000 gives 250, and 1001 gives 251.
  EXPECT_EQ(money, (total + 3) / 4) << "a quarter of the total, the last drift included";
  // At least one drift must have reached a multiplier from 2 to 5, so the run also exercises the
  // scoring of long drifts.
  EXPECT_THAT(first.out, ::testing::ContainsRegex(R"(drift \+[0-9]+ x[2-5])"));

  const std::string state = dump();
  EXPECT_THAT(state, HasSubstr("{\"key\":\"Money\",\"kind\":\"int\",\"value\":" +
                               std::to_string(1000 + money) + "}"));
  // The match object is used again here, after the total and the money were copied out as numbers.
  // It points into the searched text, so the dump is kept in a variable of its own.
  ASSERT_TRUE(std::regex_search(state, m, std::regex(R"("HighScore","kind":"int","value":(\d+))")));
  EXPECT_EQ(std::stoi(m[1]), total) << "nothing after the end counts";

  // The same run on a fresh profile: the same drifts, point for point.
  fs::remove_all(dir / "data");
  ASSERT_EQ(game("state load " + profile.string() + " " + data()).status, 0);
  // The whole output is compared, so a single drift with other points, or in another order, would
  // fail.
  EXPECT_EQ(game(run + data()).out, first.out);
}

// --fps is the simulated machine's drawn frame rate: the logic steps at the arena's 30 per
// second whatever it is, so a fast and a slow machine score the same run; --frame-stats gives
// the logic steps' times at the end.
TEST_F(Cli, DriftRunScoresTheSameAtAnyDrawnFrameRate) {
  const std::string run = "--headless --scene DriftArena --autopilot drift --seconds 104 ";
  std::string timeUp;
  for (const char* fps : {"30", "1000", "7"}) {
    SCOPED_TRACE(fps);
    // A fresh folder for each rate, so that no run starts from the money or high score of the one
    // before.
    fs::remove_all(dir / "data");
    Outcome r = game(run + "--frame-stats --fps " + fps + " " + data());
    ASSERT_EQ(r.status, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(r.out, m, std::regex(R"(time up: total \d+ points, \+\d+ money)")));
    // The first rate sets the reference line and the others must match it. It is copied as text
    // before the next search overwrites the match.
    if (timeUp.empty()) timeUp = m[0];
    EXPECT_EQ(m[0], timeUp);
    // The drawn frames follow the rate: 104 s at 7 per second are 728, and at 1000 per second
    // 104000. The logic frames stay at 104 times 30, which is 3120, in all three runs.
    const long drawn = std::lround(104 * std::stod(fps));
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex(R"(headless: 3120 logic frames at 30 per second in (\d+) drawn frames, )"
                   R"(median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms, slowest ([0-9.]+) ms)")))
        << r.out;
    EXPECT_EQ(std::stol(m[1]), drawn);
    // The times themselves depend on the machine, so only their order is checked: median, 99th
    // percentile, slowest.
    EXPECT_LE(std::stod(m[2]), std::stod(m[3]));
    EXPECT_LE(std::stod(m[3]), std::stod(m[4]));
  }
  EXPECT_THAT(game("--help").out, HasSubstr("--frame-stats"));
}

TEST_F(Cli, ScriptedDriveRepeatsExactly) {
  // Mixes held controls with timed waits and then hands over to the autopilot. The waits add up to
  // 26.4 s, and no --seconds is given, so the script sets the length of the run.
  const fs::path script = write("drive.txt",
                                "throttle 1\nwait 2\nsteer 0.8\nhandbrake 1\nwait 0.4\n"
                                "handbrake 0\nwait 2\nsteer -0.5\nwait 2\nsteer 0\n"
                                "autopilot drift\nwait 20\n");
  const std::string run = "--headless --scene DriftArena2 --script " + script.string() + " ";
  Outcome first = game(run + data());
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_THAT(first.out, HasSubstr("drift +"));
  // Has to be read before the folder is removed for the second run.
  const std::string state = dump();
  fs::remove_all(dir / "data");
  EXPECT_EQ(game(run + data()).out, first.out);
  EXPECT_EQ(dump(), state);
}

// The keyboard drivers from the command line and from a script: each drift's log line gives its
// length, the run repeats exactly, and the telemetry has a header and one row per physics step.
TEST_F(Cli, KeyboardDriversDriftAndTheTelemetryFollowsEveryStep) {
  // The telemetry goes beside the data folder and not into it, so clearing the save leaves it
  // alone.
  const std::string telemetry = (dir / "t.csv").string();
  const std::string run = "--headless --scene DriftArena --autopilot keys-casual --seconds 20 " +
                          std::string("--telemetry ") + telemetry + " ";
  Outcome first = game(run + data());
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_THAT(first.out,
              ::testing::ContainsRegex(R"(drift \+[0-9]+( x[2-5])? in [0-9]+\.[0-9] s)"));
  std::ifstream in(telemetry);
  std::string header, line;
  ASSERT_TRUE(std::getline(in, header));
  // A search from the end that is limited to position 0 finds the text only at the start of the
  // header. Columns may therefore be added after these without failing the test.
  EXPECT_EQ(header.rfind("time_s,x_m,z_m,speed_kmh,heading_deg,yaw_rate_dps,body_slip_deg,", 0), 0u)
      << header;
  int rows = 0;
  while (std::getline(in, line)) ++rows;
  // 20 s at 120 steps per second are 2400 rows; two more or fewer are allowed for the edges of the
  // run.
  EXPECT_NEAR(rows, 20 * 120, 2) << "one row per 120 Hz step";

  fs::remove_all(dir / "data");
  EXPECT_EQ(game(run + data()).out, first.out);

  const fs::path script = write("keys.txt", "autopilot keys-skilled\nwait 15\n");
  // The second keyboard driver is chosen from a script and in another arena, so both ways of
  // naming a mode are covered.
  Outcome scripted =
      game("--headless --scene DriftArena2 --script " + script.string() + " " + data());
  ASSERT_EQ(scripted.status, 0) << scripted.out;
  EXPECT_THAT(scripted.out, HasSubstr("drift +"));
  EXPECT_EQ(game("--headless --autopilot keys " + data()).status, 2) << "unknown mode refused";
}

TEST_F(Cli, UnreadableSaveFileIsMovedAsideAndTheGameStarts) {
  // The folder has to be made by hand, since no game has run yet and the file could not be written
  // without it.
  fs::create_directories(dir / "data");
  write("data/save.db", std::string(4096, 'x'));
  Outcome r = game("--headless --seconds 0.5 " + data());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("was not readable; moved it to"));
  int moved = 0;
  // The rest of the moved file's name is left open. What counts is that exactly one damaged copy
  // is kept, so the player's bytes are not lost.
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    if (e.path().filename().string().starts_with("save.db.damaged-")) ++moved;
  }
  EXPECT_EQ(moved, 1);
  // A new, readable save now stands under the usual name, and the game's first start has been
  // recorded in it.
  EXPECT_THAT(dump(), HasSubstr("\"FirstPlay\""));
}

}  // namespace
}  // namespace qb
