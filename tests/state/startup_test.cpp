// The way from launch to the garage: language and loading label, the music setting, the
// first-run profile and its one-time car-slot move, and the display set-up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/game_session.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace qb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 30;

// A game on the real scene files with an in-memory store that a test may fill first.
struct Game {
  RecordingDisplay display;
  std::vector<std::string> log;
  GameSession session;

  explicit Game(std::string deviceLanguage = "en", int width = 1280, int height = 720)
      : display(width, height), session(config(std::move(deviceLanguage)), display) {}

  SessionConfig config(std::string deviceLanguage) {
    SessionConfig c;
    c.scenesDir = QB_SOURCE_SCENES_DIR;
    c.deviceLanguage = std::move(deviceLanguage);
    c.logSink = [this](std::string_view line) { log.emplace_back(line); };
    return c;
  }
  Store& store() { return session.store(); }
  Runtime& runtime() { return session.runtime(); }

  void start() {
    const auto error = session.start();
    ASSERT_FALSE(error) << *error;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime().step(kFrame);
  }
  // Runs until the garage has had its first frame.
  void toGarage() {
    start();
    for (int i = 0; i < 30 && runtime().sceneName() != "Garage"; ++i) frames(1);
    ASSERT_EQ(runtime().sceneName(), "Garage");
    frames(1);
  }
  std::string loadingLabel() {
    GameObject* obj = runtime().find("Canvas/Loading_Text");
    return obj && obj->getComponent<Label>() ? obj->getComponent<Label>()->text : "<none>";
  }
  std::optional<std::int32_t> intKey(const std::string& key) {
    if (!store().hasKey(key)) return std::nullopt;
    return store().getInt(key);
  }
};

TEST(LoadingScene, LanguageComesFromTheStoreOrElseTheDevice) {
  struct Case {
    const char* stored;  // nullptr: no "Language" key
    const char* device;
    const char* label;
    const char* storedAfter;
  } cases[] = {
      {nullptr, "tr", "Yükleniyor...", "TR"},
      {nullptr, "de", "Laden...", "ALM"},
      {nullptr, "en", "Loading...", "ENG"},
      {nullptr, "fr", "Loading...", "ENG"},
      {nullptr, "de_DE.UTF-8", "Laden...", "ALM"},  // as the desktop's locale gives it
      {nullptr, "tr-TR", "Yükleniyor...", "TR"},
      {nullptr, "de:en", "Laden...", "ALM"},  // a preference list: the first one counts
      {"TR", "de", "Yükleniyor...", "TR"},
      {"ALM", "en", "Laden...", "ALM"},
      {"ENG", "tr", "Loading...", "ENG"},
      {"tr", "tr", "Loading...", "tr"},  // only exactly "TR" is Turkish
      {"", "de", "Loading...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " on " + c.device);
    Game game(c.device);
    if (c.stored) game.store().setString("Language", c.stored);
    game.start();
    EXPECT_EQ(game.loadingLabel(), c.label);
    EXPECT_EQ(game.store().getString("Language"), c.storedAfter);
  }
}

TEST(LoadingScene, MusicPausedOnlyWhenMutedAndGarageFollowsAfterADelay) {
  for (int music : {0, 1, 2}) {
    SCOPED_TRACE("Music " + std::to_string(music));
    Game game;
    game.store().setInt("Music", music);
    game.start();
    GameObject* player = game.runtime().findWithTag("Music");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getComponent<AudioSource>()->isPaused(), music == 1);

    // 0.15 s of game time at 30 frames per second: the load happens at the end of frame 5.
    game.frames(4);
    EXPECT_EQ(game.runtime().sceneName(), "Loading");
    game.frames(1);
    EXPECT_EQ(game.runtime().sceneName(), "Garage");
  }
}

TEST(FirstRunProfile, FreshStoreGetsExactlyTheStartingProfile) {
  Game game;
  game.toGarage();
  EXPECT_EQ(game.intKey("Car0"), 1);
  EXPECT_EQ(game.intKey("Money"), 1000);
  EXPECT_EQ(game.intKey("FirstPlay"), 1);
  EXPECT_FALSE(game.store().hasKey("ChangedCars"));
  for (int car = 1; car <= 20; ++car)
    EXPECT_FALSE(game.store().hasKey("Car" + std::to_string(car)));
}

TEST(FirstRunProfile, LaterGarageLoadMovesTheFirstOwnedOldSlotOnce) {
  struct Case {
    const char* name;
    std::vector<int> owned;                     // old-slot cars owned before the load
    std::vector<std::pair<int, int>> expected;  // car slot -> value afterwards (missing: -1)
  } cases[] = {
      {"Car3 and Car5", {3, 5}, {{3, 0}, {4, 1}, {5, 1}, {8, -1}}},
      {"Car4", {4}, {{4, 0}, {5, 1}}},
      {"Car5", {5}, {{5, 0}, {8, 1}}},
      {"Car6", {6}, {{6, 0}, {10, 1}}},
      {"Car7 only", {7}, {{7, 0}, {12, 1}}},
      {"none of them", {}, {{3, -1}, {4, -1}, {5, -1}, {8, -1}, {10, -1}, {12, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.store().setInt("FirstPlay", 1);
    game.store().setInt("Car0", 1);
    for (int car : c.owned) game.store().setInt("Car" + std::to_string(car), 1);
    game.toGarage();
    for (auto [car, value] : c.expected) {
      SCOPED_TRACE("Car" + std::to_string(car));
      const auto actual = game.intKey("Car" + std::to_string(car));
      if (value < 0) {
        EXPECT_FALSE(actual);
      } else {
        EXPECT_EQ(actual, value);
      }
    }
    EXPECT_EQ(game.intKey("ChangedCars"), 1);
    EXPECT_EQ(game.intKey("Money"), std::nullopt) << "nothing else is written";
  }
}

TEST(FirstRunProfile, NothingHappensOnceMigrated) {
  Game game;
  game.store().setInt("FirstPlay", 1);
  game.store().setInt("ChangedCars", 1);
  game.store().setInt("Car3", 1);
  const auto before = game.store().snapshot();
  game.toGarage();
  auto after = game.store().snapshot();
  after.erase("Language");
  auto expected = before;
  // The loading scene records nothing else once the first start is over; the garage menu clears
  // the checkpoint choice and stores back the steering mode it read, at every start.
  expected["CheckPointMode"] = 0;
  expected["ControlType"] = std::string();
  // The promotion's garage-start counter begins at 7 on a save without one.
  expected["AdvertisementadvertisementCounter"] = 7;
  EXPECT_EQ(after, expected);
}

TEST(DisplaySetup, AppliesConstantsAndRequestsTheRecordedSize) {
  struct Case {
    const char* name;
    int quality;
    std::optional<std::pair<int, int>> recorded;  // stored ScreenWidth/Height, with FirstPlay 1
    int requests;
    int requestedWidth, requestedHeight;
    std::vector<std::string> log;
  } cases[] = {
      {"first start at full quality", 3, std::nullopt, 1, 1280, 720, {"width1280", "height720"}},
      {"first start at quality 0",
       0,
       std::nullopt,
       1,
       640,
       360,
       {"1280", "720", "width1280", "height720"}},
      {"odd width at quality 0",
       0,
       std::pair{1081, 601},
       1,
       540,
       300,
       {"1081", "601", "width1280", "height720"}},
      {"recorded size at quality 2",
       2,
       std::pair{1920, 1080},
       1,
       1920,
       1080,
       {"width1280", "height720"}},
      {"no recorded size keeps the current one",
       2,
       std::pair{0, 0},
       0,
       0,
       0,
       {"width1280", "height720"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.display.quality = c.quality;
    if (c.recorded) {
      game.store().setInt("FirstPlay", 1);
      game.store().setInt("ChangedCars", 1);
      if (c.recorded->first) game.store().setInt("ScreenWidth", c.recorded->first);
      if (c.recorded->second) game.store().setInt("ScreenHeight", c.recorded->second);
    }
    game.start();
    game.frames(1);  // the settings applier starts before the first frame

    EXPECT_EQ(game.display.targetFrameRate(), 30);
    EXPECT_EQ(game.display.vSyncCount, 0);
    EXPECT_EQ(game.display.antiAliasing, 0);
    EXPECT_EQ(game.display.shadowCascades, 2);
    EXPECT_EQ(game.display.shadowDistance, 80.0f);
    EXPECT_TRUE(game.display.neverSleep);
    EXPECT_EQ(game.display.resolutionRequests, c.requests);
    if (c.requests) {
      EXPECT_EQ(game.display.requestedWidth, c.requestedWidth);
      EXPECT_EQ(game.display.requestedHeight, c.requestedHeight);
      EXPECT_TRUE(game.display.requestedFullScreen);
    }
    EXPECT_EQ(game.log, c.log);
    if (!c.recorded) {
      EXPECT_EQ(game.intKey("ScreenWidth"), 1280);
      EXPECT_EQ(game.intKey("ScreenHeight"), 720);
    }
  }
}

}  // namespace
}  // namespace qb
