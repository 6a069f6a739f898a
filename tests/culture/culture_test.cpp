// Long dates in the player's culture: every date written in tr, de and en reads back as the
// same date; a text of another culture, or a damaged one, reads as no date, never as a crash.

#include "platform/culture/culture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/culture/culture_service.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/script/locale_verbs.hpp"
#include "platform/script/script.hpp"
#include "platform/store/store.hpp"

namespace qb::test {
namespace {

// Writes dates as text through Culture and reads them back, running the LongDates parameter tests
// once for each name in this list. The list also supplies the writers when one culture reads
// another's text. The later tests follow a locale name on its way in: normalised from raw text,
// picked from the environment, or set by a script line that is parsed first and then run against a
// Runtime, whose culture service holds the current culture.
const char* const kLocales[] = {"tr_TR", "de_DE", "en_US"};

// Month ends, leap days, year ends, the calendar's ends and ordinary days.
const LocalDateTime kDates[] = {
    {2027, 1, 5},   {2027, 1, 31},  {2027, 2, 28}, {2028, 2, 29},  {2000, 2, 29},  {2027, 3, 31},
    {2027, 4, 30},  {2027, 6, 30},  {2027, 9, 30}, {2027, 11, 30}, {2026, 12, 31}, {2027, 1, 1},
    {2024, 12, 31}, {1999, 12, 31}, {2100, 2, 28}, {1, 1, 1},      {9999, 12, 31}, {1582, 10, 10},
};

class LongDates : public ::testing::TestWithParam<const char*> {};

TEST_P(LongDates, RoundTripForEveryDateOfTheTable) {
  const Culture culture(GetParam());
  for (const LocalDateTime& d : kDates) {
    const std::string text = culture.longDate(d);
    ASSERT_FALSE(text.empty());
    const auto back = culture.parseLongDate(text);
    // ASSERT stops before *back is read from an empty optional, and the message names the culture,
    // the text and the date that failed.
    ASSERT_TRUE(back) << GetParam() << ": '" << text << "' did not parse (" << d.iso() << ")";
    EXPECT_EQ(*back, d) << GetParam() << ": '" << text << "'";
  }
}

TEST_P(LongDates, TimeOfDayIsDroppedAndReadsAsMidnight) {
  const Culture culture(GetParam());
  const LocalDateTime evening{2027, 3, 14, 23, 59, 59};
  EXPECT_EQ(culture.longDate(evening), culture.longDate(evening.midnight()));
  // The optional is compared with a plain date, so a failed parse shows up as unequal instead of
  // being dereferenced.
  EXPECT_EQ(culture.parseLongDate(culture.longDate(evening)), evening.midnight());
}

TEST_P(LongDates, TextOfAnotherCultureIsNoDateOrTheSameDate) {
  const Culture reader(GetParam());
  for (const char* writerName : kLocales) {
    const Culture writer(writerName);
    for (const LocalDateTime& d : kDates) {
      const std::string text = writer.longDate(d);
      const auto read = reader.parseLongDate(text);
      // Both a refusal and a correct read pass; only a read that yields a different date fails.
      // The writers include the reader's own culture.
      if (read) {
        EXPECT_EQ(*read, d) << writerName << " '" << text << "' read by " << GetParam();
      }
    }
  }
}

TEST_P(LongDates, DamagedTextsAreNoDate) {
  const Culture culture(GetParam());
  const std::string good = culture.longDate({2027, 1, 5});
  // Each culture must refuse all of these, including the impossible days written in another
  // culture's words. The 300 nines overflow any built-in integer, and the explicit length of 10
  // keeps the bytes after the embedded NUL, which a plain C string would cut off.
  for (const std::string& bad :
       {std::string(), std::string(" "), good + " ", " " + good, good + "x", good.substr(0, 3),
        std::string("2027-01-05"), std::string("0"), std::string(300, '9'),
        std::string("\xff\xfe\x00garbage", 10), std::string("32 Ocak 2027"),
        std::string("30. Februar 2027"), std::string("February 30, 2027")}) {
    EXPECT_FALSE(culture.parseLongDate(bad)) << GetParam() << ": '" << bad << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Cultures, LongDates, ::testing::ValuesIn(kLocales));

TEST(LongDates, WrittenInTheCulturesOwnWords) {
  const LocalDateTime d{2027, 1, 5};
  // A hyphen or an encoding suffix in the name must still lead to the right culture.
  EXPECT_EQ(Culture("tr-TR").longDate(d), "5 Ocak 2027");
  EXPECT_EQ(Culture("de_DE.UTF-8").longDate(d), "5. Januar 2027");
  EXPECT_EQ(Culture("en_US").longDate(d), "January 5, 2027");
}

TEST(LongDates, GeneralDateTimeShowsTheTimeToTheSecond) {
  for (const char* name : kLocales) {
    const std::string text = Culture(name).generalDateTime({2027, 1, 5, 9, 7, 5});
    // For 09:07:05 the text "07:05" covers minutes and seconds only, leaving each culture free in
    // how it writes the hour. Likewise "27" below matches both a two-digit and a four-digit year.
    EXPECT_NE(text.find("07:05"), std::string::npos) << name << ": '" << text << "'";
    EXPECT_NE(text.find("27"), std::string::npos) << name << ": '" << text << "'";
  }
}

struct NameCase {
  const char* given;
  const char* expected;  // nullptr: not a locale name
};

TEST(LocaleNames, NormaliseAsTheDeviceWritesThem) {
  const NameCase cases[] = {
      {"tr_TR.UTF-8", "tr_TR"}, {"de-DE", "de_DE"}, {"en", "en"},        {"tr_TR@euro", "tr_TR"},
      {"C", nullptr},           {"POSIX", nullptr}, {"", nullptr},       {"C.UTF-8", nullptr},
      {"x", nullptr},           {"de DE", nullptr}, {"../etc", nullptr}, {"e1_US", nullptr},
  };
  for (const NameCase& c : cases) {
    const auto n = normaliseLocaleName(c.given);
    if (c.expected) {
      ASSERT_TRUE(n) << c.given;
      EXPECT_EQ(*n, c.expected);
    } else {
      EXPECT_FALSE(n) << c.given;
    }
  }
  // A name that cannot be normalised falls back to en_US instead of failing.
  EXPECT_EQ(Culture("not a locale").name(), "en_US");
}

TEST(LocaleNames, DesktopLocaleFollowsLcAllThenLcTimeThenLang) {
  struct EnvCase {
    // nullptr means the variable is unset and "" that it is set but empty; either way the next
    // variable decides, as in the third row, where LANG gives en_GB.
    const char *lcAll, *lcTime, *lang, *expected;
  };
  const EnvCase cases[] = {
      {"de_DE.UTF-8", "tr_TR.UTF-8", "en_GB.UTF-8", "de_DE"},
      {nullptr, "tr_TR.UTF-8", "en_GB.UTF-8", "tr_TR"},
      {"", "", "en_GB.UTF-8", "en_GB"},
      {nullptr, nullptr, "C", "en_US"},
      {nullptr, nullptr, nullptr, "en_US"},
  };
  for (const EnvCase& c : cases) {
    // Every row sets or clears all three variables, so nothing carries over from the row before.
    // The changes apply to the whole process, and the last row leaves all three unset.
    auto put = [](const char* name, const char* v) {
      if (v)
        setenv(name, v, 1);
      else
        unsetenv(name);
    };
    put("LC_ALL", c.lcAll);
    put("LC_TIME", c.lcTime);
    put("LANG", c.lang);
    EXPECT_EQ(desktopLocale(), c.expected);
  }
}

TEST(CultureService, ScriptLineSetsTheCulture) {
  auto store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime(RuntimeConfig{"", "en"}, *store, display);
  EXPECT_EQ(cultureService(runtime).current().name(), "en_US");
  ScriptVerbs verbs;
  addLocaleVerbs(verbs);
  std::string error;
  // Bad names are refused while parsing, which has no access to the runtime, so a faulty line
  // cannot change the culture.
  EXPECT_FALSE(parseScript("locale tr TR\n", verbs, error));
  EXPECT_FALSE(parseScript("locale C\n", verbs, error));
  auto script = parseScript("locale tr-TR\n", verbs, error);
  ASSERT_TRUE(script) << error;
  const ScriptVerb* v = verbs.find("locale");
  ASSERT_TRUE(v);
  // Parsing only yields the arguments; the culture changes when the verb runs. A result that tests
  // false goes with success here.
  EXPECT_FALSE(v->run(runtime, (*script)[0].args));
  // The service is looked up again, so the change must be kept with the runtime and not in a
  // temporary.
  EXPECT_EQ(cultureService(runtime).current().name(), "tr_TR");
  EXPECT_EQ(cultureService(runtime).current().longDate({2027, 1, 5}), "5 Ocak 2027");
}

}  // namespace
}  // namespace qb::test
