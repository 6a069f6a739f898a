// The game's own saved-state keys, which no pickup or package may be named after.

#include "state/game_keys.hpp"

#include <gtest/gtest.h>

namespace qb {
namespace {

// Runs a table of names through isGameKey: fixed names must match in full and in case, so "Money"
// is a key but "money" is not, and "Car" needs digits after it, optionally followed by an
// underscore and a suffix, so "Car0_ABS" is a key but "Car1a" is not.
TEST(GameKeys, TellsTheGamesOwnKeysFromSceneObjectNames) {
  const struct Case {
    const char* name;
    bool gameKey;
  } cases[] = {
      {"Money", true},
      {"KM", true},
      {"FirstPlay", true},
      {"SelectedCar", true},
      {"CheckPointMode", true},
      {"RedPackages", true},
      {"GreenPackages", true},
      {"BluePackages", true},
      {"Language", true},
      {"ControlType", true},
      {"NexaAdsTimer", true},
      {"AdvertisementadvertisementCounter", true},
      {"Car0", true},
      {"Car10", true},
      {"Car007", true},
      {"Car0_ABS", true},
      {"Car3_WheelsSmokeColor", true},
      {"Car", false},
      {"Cars", false},
      {"Car1a", false},
      {"CarWash", false},
      {"money", false},
      {"Red", false},
      {"CityCoin1", false},
      {"GreenBox1", false},
      {"", false},
  };
  // The quotes in the message keep the empty name visible when its case fails.
  for (const Case& c : cases) EXPECT_EQ(isGameKey(c.name), c.gameKey) << '"' << c.name << '"';
}

}  // namespace
}  // namespace qb
