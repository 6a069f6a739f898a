// A game session's online services as the program sets them up: the culture it was given,
// the shipped online settings, a rewarded video on the local network, links logged headless,
// and a damaged settings file that leaves the defaults serving.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/ads/rewarded_video.hpp"
#include "platform/culture/culture_service.hpp"
#include "platform/engine/display.hpp"
#include "platform/http/online_settings.hpp"
#include "platform/links/link_opener.hpp"

namespace qb {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The log and display are declared before the game, so they are destroyed after it: the game is
// built with a reference to the display, and its log sink writes into this object through the
// captured pointer. A Session therefore has to stay where it was constructed.
struct Session {
  std::vector<std::string> log;
  RecordingDisplay display;
  std::unique_ptr<GameSession> game;
  explicit Session(SessionConfig config) {
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    // Installed before the game is built, so lines logged during construction are kept; both tests
    // look for settings messages without stepping a frame first.
    config.logSink = [this](std::string_view line) { log.emplace_back(line); };
    game = std::make_unique<GameSession>(config, display);
  }
  Runtime& runtime() { return game->runtime(); }
};

TEST(OnlineServices, SessionCarriesTheCultureSettingsVideosAndLinks) {
  SessionConfig config;
  config.locale = "de-DE";
  Session s(config);
  Runtime& rt = s.runtime();
  EXPECT_EQ(cultureService(rt).current().name(), "de_DE");
  EXPECT_EQ(cultureService(rt).current().longDate({2027, 1, 5}), "5. Januar 2027");
  EXPECT_THAT(s.log, Not(Contains(HasSubstr("online settings"))));
  auto* addresses = rt.services().find<OnlineAddresses>();
  ASSERT_TRUE(addresses);
  EXPECT_FALSE(addresses->connectivityProbe.empty());
  auto* ads = rt.services().find<AdSettings>();
  ASSERT_TRUE(ads);

  RewardedVideo& video = rewardedVideo(rt);
  int loaded = 0;
  RewardedVideoHandlers handlers;
  handlers.loaded = [&](RewardedVideo&) { ++loaded; };
  auto registration = video.listen(handlers);
  video.initialize(ads->applicationId);
  video.load(AdRequest{}, ads->rewardedAdUnitId);
  // At most 60 steps of 1/30 s, which is 2 s of game time. The loop ends with the first step that
  // reports a load, so a repeat in a later frame would not be counted.
  for (int i = 0; i < 60 && !loaded; ++i) rt.step(1.0f / 30);
  EXPECT_EQ(loaded, 1) << "the shipped local network loads within two seconds";

  EXPECT_TRUE(linkOpener(rt).open("https://example.org/"));
  EXPECT_FALSE(linkOpener(rt).open("javascript:alert(1)"));
  EXPECT_THAT(s.log, Contains("link: open https://example.org/"));
}

TEST(OnlineServices, DamagedSettingsFileIsLoggedAndTheDefaultsServe) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("qb_online_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the broken text is on disk before
  // the session is built.
  std::ofstream(file) << "{ not json";
  SessionConfig config;
  config.onlineSettings = file;
  Session s(config);
  // Removed ahead of the checks, so a failed assertion that returns early leaves no file behind.
  std::filesystem::remove(file);
  EXPECT_THAT(s.log, Contains(HasSubstr("online settings")));
  EXPECT_EQ(cultureService(s.runtime()).current().name(), "en_US");
  auto* addresses = s.runtime().services().find<OnlineAddresses>();
  ASSERT_TRUE(addresses);
  EXPECT_TRUE(addresses->connectivityProbe.empty()) << "no address is built in";
}

}  // namespace
}  // namespace qb
