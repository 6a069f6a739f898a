// The daily-reward streak through the garage scene with the shipped panel prefab, a real store
// and a set clock moved day by day: consecutive days, a missed day, the eighth day, the clock
// set back, the gift-car day, a date the culture can no longer read, and the reset operation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/culture/culture_service.hpp"
#include "reward/daily_reward_system.hpp"
#include "tests/support/online_game.hpp"

namespace qb::test {
namespace {

// Plays garage starts on a clock that begins at this moment and checks what the daily reward
// shows, pays and stores. A test usually moves the clock, starts the scene, runs a frame and then
// taps the due button through the Garage helper. The streak is carried between starts by two store
// keys, NumberOfDays and LastGiftDateTime. Some tests let the game write them, others fill them in
// before a start to reach a certain day directly.
constexpr LocalDateTime kStart{2027, 1, 5, 9, 0, 0};
constexpr const char* kPanel = "Canvas/DailyReward/DailyRewardPanel";

// Panel days count from 1, while daysCounter counts the rewards already taken from 0; that is why
// callers pass daysCounter + 1.
std::string day(int i) { return std::string(kPanel) + "/Day" + std::to_string(i); }

struct Garage : OnlineGame {
  explicit Garage(std::string locale = "en_US", LocalDateTime at = kStart)
      : OnlineGame("reward", {}, at, std::move(locale)) {}
  // Looked up again on each call, so a test never holds on to a component from before another
  // start.
  dailyRewardSystem& daily() {
    return componentAt<dailyRewardSystem>(runtime(), "Canvas/DailyReward");
  }
  // Which reward buttons are shown: 'T' taken, 'D' due (shown and not yet taken), '-' hidden.
  std::string buttons() {
    std::string s;
    // Gives one letter per day, in order. With two rewards taken and the third waiting the result
    // is "TTD----". A day object that is missing counts as hidden.
    for (int i = 1; i <= 7; ++i) {
      GameObject* o = object(day(i));
      if (!o || !o->activeSelf())
        s += '-';
      else
        s += o->getComponent<Button>()->interactable ? 'D' : 'T';
    }
    return s;
  }
  // Taps the due reward's button, as the player does.
  void tapDue(int times = 1) {
    // Worked out once before the loop, so repeated taps go to the same day's button even if the
    // first tap changes the counter. A button that isn't found is skipped without an error.
    const int due = daily().daysCounter + 1;
    for (int i = 0; i < times; ++i)
      if (Button* b = at<Button>(day(due))) b->click();
  }
  void nextGarageStart(int days) {
    // The clock has to move before the start, because the start decides from the date whether the
    // streak goes on. Zero days means another start on the same day, and a negative number sets
    // the clock back.
    moveDays(days);
    start();
    frames(1);
  }
};

// One garage start of a scenario: the clock moved by `days` before it, what the panel shows,
// and whether the player takes the due reward.
struct Visit {
  // Counted from the previous visit, not from kStart: visits of 0, 1, 1 and 2 days end four days
  // after kStart.
  int days;
  std::string buttons;  // before taking
  bool panelOpen;
  bool take;
};

// The visits share one game and one store, so each builds on what the earlier ones took.
struct Scenario {
  const char* name;
  std::vector<Visit> visits;
};

TEST(DailyReward, StreakFollowsTheCalendar) {
  const std::vector<Scenario> scenarios = {
      {"seven days in a row, then the eighth wraps",
       {{0, "D------", true, true},
        {1, "TD-----", true, true},
        {1, "TTD----", true, true},
        {1, "TTTD---", true, true},
        {1, "TTTTD--", true, true},
        {1, "TTTTTD-", true, true},
        {1, "TTTTTTD", true, true},
        {1, "D------", true, true},
        {1, "TD-----", true, false}}},
      {"a missed day starts again",
       {{0, "D------", true, true},
        {1, "TD-----", true, true},
        {1, "TTD----", true, true},
        {2, "D------", true, true},
        {1, "TD-----", true, false}}},
      {"the same day again shows what was taken",
       {{0, "D------", true, true}, {0, "T------", false, false}, {1, "TD-----", true, false}}},
      {"a due reward not taken stays due all day",
       {{0, "D------", true, false}, {0, "D------", true, true}, {0, "T------", false, false}}},
      {"the clock set back one day breaks the streak",
       {{0, "D------", true, true}, {1, "TD-----", true, true}, {-1, "D------", true, true}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Garage g;
    for (std::size_t v = 0; v < s.visits.size(); ++v) {
      const Visit& visit = s.visits[v];
      SCOPED_TRACE("visit " + std::to_string(v + 1));
      g.nextGarageStart(visit.days);
      EXPECT_EQ(g.buttons(), visit.buttons);
      EXPECT_EQ(g.shown(kPanel), visit.panelOpen);
      // The open panel replaces the normal garage menu, so the main buttons and the daily button
      // must show exactly when the panel doesn't.
      EXPECT_EQ(g.shown("Canvas/MainButtons"), !visit.panelOpen);
      EXPECT_EQ(g.shown("Canvas/DailyButton"), !visit.panelOpen);
      EXPECT_EQ(g.text("Canvas/Header"), visit.panelOpen ? "Daily Reward" : "Quellborne");
      if (!visit.take) continue;
      // Both values are read before the tap, which changes the store. On the third visit of an
      // unbroken streak taken is 2: the tap marks Day3, stores NumberOfDays 3 and pays paid[2],
      // 1500. On the eighth visit taken is 0 again and the pay is 500.
      const int before = g.store().getInt("Money");
      const int taken = g.daily().daysCounter;
      g.tapDue();
      g.daily().GetGift(1000);  // a repeated call the same day pays nothing
      g.frames(1);
      EXPECT_EQ(g.store().getInt("NumberOfDays"), taken + 1);
      // The date is stored as text in the long format of the running culture, so the expected text
      // has to come from that same culture.
      EXPECT_EQ(g.store().getString("LastGiftDateTime"),
                cultureService(g.runtime()).current().longDate(g.clock().now()));
      EXPECT_EQ(g.text(day(taken + 1) + "/Reward_Text"), "RECEIVED");
      EXPECT_FALSE(g.daily().canUserGetGift);
      // The buttons carry 500 .. 5000, and the gift car (no money) on the seventh day.
      const int paid[] = {500, 1000, 1500, 2000, 3000, 5000, 0};
      EXPECT_EQ(g.store().getInt("Money") - before, paid[taken]);
    }
  }
}

TEST(DailyReward, EachDayPaysTheAmountItsButtonCarries) {
  Garage g;
  g.store().setInt("Car10", 1);  // the gift car is owned: its day pays money
  const std::vector<int> amounts = {500, 1000, 1500, 2000, 3000, 5000, 40000};
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    SCOPED_TRACE(i + 1);
    g.nextGarageStart(i == 0 ? 0 : 1);
    const int before = g.store().getInt("Money");
    g.tapDue();
    // No frame runs between the tap and this check: the money must be in the store by the time the
    // click returns.
    EXPECT_EQ(g.store().getInt("Money") - before, amounts[i]);
  }
}

TEST(DailyReward, GiftCarDay) {
  struct Case {
    const char* name;
    int car10, receivedGiftCar;
    int moneyGained, car10After, receivedAfter;
  };
  // The third case tells the two keys apart: ReceivedGiftCar blocks a second gift even though
  // Car10 says the car isn't owned.
  const Case cases[] = {
      {"not owned: the car is given once", 0, 0, 0, 1, 1},
      {"owned: its value in money", 1, 0, 40000, 1, 0},
      {"given before and no longer owned: nothing", 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g;
    // The keys are written after a first start, so they replace whatever that start stored, and
    // the second start reads them.
    g.start();
    g.frames(1);
    g.store().setInt("Car10", c.car10);
    g.store().setInt("ReceivedGiftCar", c.receivedGiftCar);
    // Six rewards taken, the last one yesterday, makes the seventh day due without playing the six
    // days before it.
    g.store().setInt("NumberOfDays", 6);
    g.store().setString("LastGiftDateTime",
                        cultureService(g.runtime()).current().longDate(kStart.plusDays(-1)));
    g.nextGarageStart(0);
    ASSERT_EQ(g.buttons(), "TTTTTTD");
    // The picture depends on Car10 alone, so the third case still shows the car although the tap
    // gives nothing.
    EXPECT_EQ(g.shown(day(7) + "/GiftCar"), c.car10 == 0);
    EXPECT_EQ(g.shown(day(7) + "/Money"), c.car10 != 0);
    const int before = g.store().getInt("Money");
    g.tapDue();
    EXPECT_EQ(g.store().getInt("Money") - before, c.moneyGained);
    EXPECT_EQ(g.store().getInt("Car10"), c.car10After);
    EXPECT_EQ(g.store().getInt("ReceivedGiftCar"), c.receivedAfter);
    // The day counts as taken even when it paid neither money nor a car.
    EXPECT_EQ(g.store().getInt("NumberOfDays"), 7);
  }
}

TEST(DailyReward, NewRewardDayRestoresTheVideoCooldownEvenUntaken) {
  Garage g;
  g.nextGarageStart(0);
  g.tapDue();
  // Written after the tap, so a changed value later can only come from a garage start.
  g.store().setFloat("NexaAdsTimer", 3);
  g.nextGarageStart(0);
  EXPECT_FLOAT_EQ(g.store().getFloat("NexaAdsTimer", -1), 3) << "the same day leaves it";
  // Day 2 becomes due here but isn't tapped, so the new timer value comes from the start of a new
  // reward day and not from taking the reward.
  g.nextGarageStart(1);
  EXPECT_FLOAT_EQ(g.store().getFloat("NexaAdsTimer", -1), 301);
  EXPECT_EQ(g.buttons(), "TD-----");
}

TEST(DailyReward, StreakSurvivesARestartOnTheSameSaveFile) {
  Garage g;
  g.nextGarageStart(0);
  g.tapDue();
  g.moveDays(1);
  g.restart();
  g.frames(1);
  EXPECT_EQ(g.buttons(), "TD-----");
  // The reward was taken at 09:00, but the long date keeps no time of day, so the date read back
  // is midnight of kStart.
  EXPECT_TRUE(g.logged("daysCounter" +
                       cultureService(g.runtime()).current().generalDateTime(kStart.midnight())));
}

TEST(DailyReward, DateTheCultureCannotReadBreaksTheStreakQuietly) {
  // The first text names the day before kStart, so a culture able to read it would continue the
  // streak. The third has the right form but names a day that doesn't exist.
  const std::vector<std::string> stored = {
      "4. Januar 2027",  // written while the device was German; the culture is English now
      "",
      "January 45, 2027",
      "\xff\xfe garbage",
  };
  for (const std::string& text : stored) {
    SCOPED_TRACE(text);
    Garage g;
    // With a readable date of yesterday this counter would show "TTTD---"; the "D------" below
    // therefore comes from the date alone.
    g.store().setInt("NumberOfDays", 3);
    g.store().setString("LastGiftDateTime", text);
    g.nextGarageStart(0);
    EXPECT_EQ(g.buttons(), "D------");
    EXPECT_EQ(g.daily().daysCounter, 0);
    EXPECT_TRUE(g.logged("the streak starts again"));
    g.frames(5);
  }
}

TEST(DailyReward, StoredDateIsReadInTheCultureThatWroteIt) {
  // The restart has to parse the text that the same locale wrote. If reading failed, the streak
  // would break and show "D------".
  for (const char* locale : {"tr_TR", "de_DE", "en_US"}) {
    SCOPED_TRACE(locale);
    Garage g(locale);
    g.nextGarageStart(0);
    g.tapDue();
    g.moveDays(1);
    g.restart();
    g.frames(1);
    EXPECT_EQ(g.buttons(), "TD-----") << g.store().getString("LastGiftDateTime");
  }
}

TEST(DailyReward, CounterOutsideTheStreakBreaksIt) {
  // A streak counter runs from 0 to 7, so these lie just below, just above and far beyond it. The
  // stored date is yesterday, which leaves the counter as the only reason to start again.
  for (int stored : {-1, 8, 1000}) {
    SCOPED_TRACE(stored);
    Garage g;
    g.store().setInt("NumberOfDays", stored);
    g.store().setString("LastGiftDateTime",
                        cultureService(g.runtime()).current().longDate(kStart.plusDays(-1)));
    g.nextGarageStart(0);
    EXPECT_EQ(g.buttons(), "D------");
  }
}

TEST(DailyReward, HeaderAndCaptionsInTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* header;
    const char* received;
  };
  // The last code is unknown and falls back to English.
  const Case cases[] = {{"TR", "Günlük Ödül", "ALINDI"},
                        {"ALM", "Tägliche Belohnung", "EMPFANGEN"},
                        {"ENG", "Daily Reward", "RECEIVED"},
                        {"xx", "Daily Reward", "RECEIVED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Garage g;
    g.store().setString("Language", c.code);
    g.nextGarageStart(0);
    EXPECT_EQ(g.text("Canvas/Header"), c.header);
    g.tapDue();
    g.nextGarageStart(1);
    EXPECT_EQ(g.text(day(1) + "/Reward_Text"), c.received);
    // Day 2 was left untaken, so the stored date is still kStart. The header then shows the game's
    // name, which is the same in every language.
    g.nextGarageStart(-1);  // the day the reward was taken: nothing due
    EXPECT_EQ(g.text("Canvas/Header"), "Quellborne");
  }
}

TEST(DailyReward, DeleteKeepsOnlyTheStreakAndParaekleAddsAThousandMore) {
  Garage g;
  g.nextGarageStart(0);
  // Taking a reward first puts both streak keys into the store, so Delete has something to keep.
  g.tapDue();
  g.store().setInt("Money", 2500);
  g.daily().paraekle(500);
  // 2500 + 500 + the extra 1000.
  EXPECT_EQ(g.store().getInt("Money"), 4000);
  g.store().setInt("Money", 2147483000);
  // 2147483000 + 1500 would pass the largest 32-bit value by 853, so the balance stops at that
  // value instead of wrapping to a negative one.
  g.daily().paraekle(500);
  EXPECT_EQ(g.store().getInt("Money"), 2147483647) << "the balance saturates";
  g.daily().Delete();
  const auto keys = g.store().snapshot();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys.count("NumberOfDays"));
  EXPECT_TRUE(keys.count("LastGiftDateTime"));
}

}  // namespace
}  // namespace qb::test
