// The built program as a player or a maintainer runs it: headless runs, the saved-state tools
// and their errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace qb {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
  int status = -1;
  std::string out;  // standard output and standard error together
};

// Runs the game with `args` (already shell-quoted where needed).
Outcome game(const std::string& args) {
  // Without a display, so a bare `quellborne` says how to run headless instead of opening a window.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QB_BINARY_DIR) +
                          "/app/quellborne " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class Cli : public ::testing::Test {
 protected:
  fs::path dir =
      fs::temp_directory_path() / ("qb_e2e_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string data() const { return "--data-dir " + (dir / "data").string(); }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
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
  EXPECT_THAT(state, Not(HasSubstr("ChangedCars")));

  Outcome second = game("--headless --seconds 1 --device-language de " + data());
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_THAT(dump(), HasSubstr(R"({"key":"ChangedCars","kind":"int","value":1})"));
}

TEST_F(Cli, BadCommandLinesAndScriptsExitWithStatusTwo) {
  const fs::path badScript = write("bad.txt", "wait 0.1\nfly to the moon\n");
  const fs::path goodScript = write("good.txt", "# comment\nwait 0.2\nlanguage tr\nwait 0.1\n");
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--no-such-flag", 2, "--no-such-flag"},
      {"--headless --fps zero", 2, "--fps"},
      {"--headless --script " + badScript.string() + " " + data(), 2, "line 2"},
      {"--headless --script " + (dir / "missing.txt").string(), 2, "missing.txt"},
      {"--headless --script " + goodScript.string() + " " + data(), 0, "width"},
      {"--help", 0, "state load FILE"},
      {"", 1, "--headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = game(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.says));
  }
}

TEST_F(Cli, StateLoadReplacesTheStoreOrRefusesAndChangesNothing) {
  const fs::path profile = write("profile.jsonl",
                                 "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n"
                                 "{\"key\":\"Language\",\"kind\":\"string\",\"value\":\"TR\"}\n");
  Outcome load = game("state load " + profile.string() + " " + data());
  ASSERT_EQ(load.status, 0) << load.out;
  const std::string loaded = dump();
  EXPECT_EQ(loaded,
            "{\"key\":\"Language\",\"kind\":\"string\",\"value\":\"TR\"}\n"
            "{\"key\":\"Money\",\"kind\":\"int\",\"value\":250}\n");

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

// A full drift-arena run with the autopilot: the scorer credits a quarter of the finished drifts
// once, the high score takes the run's total, and the same run repeats exactly.
TEST_F(Cli, AutopilotDriftRunCreditsItsMoneyOnceAndRepeats) {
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
  EXPECT_LE(money, (total + 3) / 4) << "the drift in progress at the end earns nothing";
  EXPECT_THAT(first.out, ::testing::ContainsRegex(R"(drift \+[0-9]+ x[2-5])"));

  const std::string state = dump();
  EXPECT_THAT(state, HasSubstr("{\"key\":\"Money\",\"kind\":\"int\",\"value\":" +
                               std::to_string(1000 + money) + "}"));
  ASSERT_TRUE(std::regex_search(state, m, std::regex(R"("HighScore","kind":"int","value":(\d+))")));
  EXPECT_GE(std::stoi(m[1]), total);

  // The same run on a fresh profile: the same drifts, point for point.
  fs::remove_all(dir / "data");
  ASSERT_EQ(game("state load " + profile.string() + " " + data()).status, 0);
  EXPECT_EQ(game(run + data()).out, first.out);
}

TEST_F(Cli, ScriptedDriveRepeatsExactly) {
  const fs::path script = write("drive.txt",
                                "throttle 1\nwait 2\nsteer 0.8\nhandbrake 1\nwait 0.4\n"
                                "handbrake 0\nwait 2\nsteer -0.5\nwait 2\nsteer 0\n"
                                "autopilot drift\nwait 20\n");
  const std::string run = "--headless --scene DriftArena2 --script " + script.string() + " ";
  Outcome first = game(run + data());
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_THAT(first.out, HasSubstr("drift +"));
  const std::string state = dump();
  fs::remove_all(dir / "data");
  EXPECT_EQ(game(run + data()).out, first.out);
  EXPECT_EQ(dump(), state);
}

// The keyboard drivers from the command line and from a script: each drift's log line gives its
// length, the run repeats exactly, and the telemetry has a header and one row per physics step.
TEST_F(Cli, KeyboardDriversDriftAndTheTelemetryFollowsEveryStep) {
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
  EXPECT_EQ(header.rfind("time_s,x_m,z_m,speed_kmh,heading_deg,yaw_rate_dps,body_slip_deg,", 0), 0u)
      << header;
  int rows = 0;
  while (std::getline(in, line)) ++rows;
  EXPECT_NEAR(rows, 20 * 120, 2) << "one row per 120 Hz step";

  fs::remove_all(dir / "data");
  EXPECT_EQ(game(run + data()).out, first.out);

  const fs::path script = write("keys.txt", "autopilot keys-skilled\nwait 15\n");
  Outcome scripted =
      game("--headless --scene DriftArena2 --script " + script.string() + " " + data());
  ASSERT_EQ(scripted.status, 0) << scripted.out;
  EXPECT_THAT(scripted.out, HasSubstr("drift +"));
  EXPECT_EQ(game("--headless --autopilot keys " + data()).status, 2) << "unknown mode refused";
}

TEST_F(Cli, UnreadableSaveFileIsMovedAsideAndTheGameStarts) {
  fs::create_directories(dir / "data");
  write("data/save.db", std::string(4096, 'x'));
  Outcome r = game("--headless --seconds 0.5 " + data());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("was not readable; moved it to"));
  int moved = 0;
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    if (e.path().filename().string().starts_with("save.db.damaged-")) ++moved;
  }
  EXPECT_EQ(moved, 1);
  EXPECT_THAT(dump(), HasSubstr("\"FirstPlay\""));
}

}  // namespace
}  // namespace qb
