#pragma once

// A game session on a copy of a fixture scenes folder (or of the shipped scenes) with the shipped
// prefabs and text tables, its own online settings file (addresses, quick test adverts), a real
// store in a temporary folder and a set clock that the test moves. Shared by the reward, video
// and garage tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/game_session.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/widgets.hpp"
#include "tests/support/scene_lookup.hpp"

namespace qb::test {

namespace fs = std::filesystem;

// What the online settings file of a test says.
struct OnlineFixture {
  std::string probe, check, link, image;  // addresses; empty: none
  int stallSeconds = 1;                   // the stalled-transfer limit, s
  double videoSeconds = 1;                // how long a test advert plays, s
  bool failLoads = false;
};

class OnlineGame {
 public:
  OnlineGame(const std::string& fixture, const OnlineFixture& online, LocalDateTime clock,
             std::string locale = "en_US")
      : locale_(std::move(locale)), clock_(clock) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("qb_online_" + std::to_string(::getpid()) + "_" +
                                         info->test_suite_name() + "_" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets" / "settings");
    const fs::path shipped = QB_SOURCE_SCENES_DIR;
    if (fixture.empty()) {
      // No fixture: the shipped scenes themselves.
      fs::copy(shipped, root_ / "scenes", fs::copy_options::recursive);
    } else {
      fs::copy(fs::path(QB_TEST_FIXTURES_DIR) / fixture, root_ / "scenes",
               fs::copy_options::recursive);
      fs::copy(shipped / "prefabs", root_ / "scenes" / "prefabs", fs::copy_options::recursive);
      fs::copy(shipped / "texts", root_ / "scenes" / "texts", fs::copy_options::recursive);
    }
    writeSettings(online);
    open();
  }
  ~OnlineGame() {
    session_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  OnlineGame(const OnlineGame&) = delete;
  OnlineGame& operator=(const OnlineGame&) = delete;

  // Loads the first scene, or `scene`.
  void start(const std::string& scene = "Garage") {
    const auto error = runtime().loadSceneNow(scene);
    ASSERT_FALSE(error) << *error;
  }
  // Quits and starts the game again on the same save file, at the clock's present time.
  void restart(const std::string& scene = "Garage") {
    session_->quit();
    session_.reset();
    open();
    start(scene);
  }

  Runtime& runtime() { return session_->runtime(); }
  Store& store() { return session_->store(); }
  FixedClock& clock() { return static_cast<FixedClock&>(runtime().clock()); }
  void moveDays(int days) {
    clock().advance(std::int64_t{days} * 86400);
    clock_ = clock().now();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime().step(1.0f / 30);
  }
  // Runs frames until `done` holds, pausing a little between frames so that the loopback
  // server gets to answer; the limit only guards a hung test.
  bool framesUntil(const std::function<bool()>& done, double limitSeconds = 20) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runtime().step(1.0f / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs frames for about `seconds` of real time (the server's turn to stall or fail).
  void framesFor(double seconds) {
    framesUntil([] { return false; }, seconds);
  }

  GameObject* object(std::string_view path) { return objectAt(runtime(), path); }
  template <class T>
  T* at(std::string_view path) {
    return componentPtrAt<T>(runtime(), path);
  }
  bool shown(std::string_view path) { return shownAt(runtime(), path); }
  std::string text(std::string_view path) {
    Label* l = at<Label>(path);
    return l ? l->text : "<no label>";
  }
  bool logged(std::string_view fragment) const {
    for (const auto& line : log)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
  int count(std::string_view line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }

  std::vector<std::string> log;

 private:
  void writeSettings(const OnlineFixture& o) {
    nlohmann::json j;
    j["http"] = {{"connectTimeoutSeconds", 5},
                 {"totalTimeoutSeconds", 10},
                 {"stallBytesPerSecond", 10},
                 {"stallSeconds", o.stallSeconds},
                 {"maxRedirects", 3},
                 {"maxBodyBytes", 1024 * 1024},
                 {"maxImagePixels", 2000 * 2000}};
    j["addresses"] = {{"connectivityProbe", o.probe},
                      {"promotionCheck", o.check},
                      {"promotionLink", o.link},
                      {"promotionImage", o.image}};
    j["ads"] = {{"applicationId", "test-app"},
                {"rewardedAdUnitId", "test-unit"},
                {"localNetwork",
                 {{"loadDelaySeconds", 0.1},
                  {"failLoads", o.failLoads},
                  {"failMessage", "No fill"},
                  {"videoSeconds", o.videoSeconds}}}};
    std::ofstream(root_ / "assets" / "settings" / "online.json") << j.dump(1);
  }
  void open() {
    SessionConfig c;
    c.scenesDir = root_ / "scenes";
    c.saveFile = root_ / "save.db";
    c.clock = clock_;
    c.locale = locale_;
    c.logSink = [this](std::string_view line) { log.emplace_back(line); };
    session_ = std::make_unique<GameSession>(c, display_);
  }

  fs::path root_;
  std::string locale_;
  LocalDateTime clock_;
  RecordingDisplay display_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace qb::test
