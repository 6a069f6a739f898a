// Local dates and times: strict reading, calendar arithmetic, the set clock.

#include "platform/core/wall_clock.hpp"

#include <gtest/gtest.h>

namespace qb {
namespace {

// Checks local date-times and the two clocks. Each table row runs as its own test: a parse row
// goes through parseLocalDateTime and back out through iso(), a shift row through plusSeconds.
// Rows share no state, so they can be added or reordered freely. The last test drives one
// FixedClock through advance and set, so its steps depend on their order.
struct ParseCase {
  const char* text;
  bool ok;
  // Left as {} in the rows that must fail, where it is not read.
  LocalDateTime expected;
};

class ReadingDates : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReadingDates, TakeOnlyRealDatesInTheOneShape) {
  const ParseCase& c = GetParam();
  std::string error;
  auto t = parseLocalDateTime(c.text, error);
  // ASSERT ends the row on a wrong outcome, so *t below is not reached with an empty optional.
  ASSERT_EQ(t.has_value(), c.ok) << c.text << ": " << error;
  if (c.ok) {
    EXPECT_EQ(*t, c.expected);
    EXPECT_EQ(t->iso(), c.text);
  } else {
    // A refusal must quote the rejected text in its error.
    EXPECT_NE(error.find(c.text), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadingDates,
    ::testing::Values(
        ParseCase{"2027-01-05T09:00:00", true, {2027, 1, 5, 9, 0, 0}},
        ParseCase{"2024-02-29T23:59:59", true, {2024, 2, 29, 23, 59, 59}},
        ParseCase{"0001-01-01T00:00:00", true, {1, 1, 1, 0, 0, 0}},
        ParseCase{"2023-02-29T10:00:00", false, {}},  // not a leap year
        ParseCase{"2027-04-31T10:00:00", false, {}}, ParseCase{"2027-13-01T10:00:00", false, {}},
        ParseCase{"2027-01-05T24:00:00", false, {}}, ParseCase{"2027-01-05T09:60:00", false, {}},
        ParseCase{"0000-01-05T09:00:00", false, {}}, ParseCase{"2027-1-5T09:00:00", false, {}},
        ParseCase{"2027-01-05 09:00:00", false, {}}, ParseCase{"2027-01-05T09:00", false, {}},
        ParseCase{"2027-01-05T09:00:00Z", false, {}}, ParseCase{"", false, {}}));

struct ShiftCase {
  LocalDateTime from;
  // Signed: -1 from 2027-03-01T00:00:00 gives 2027-02-28T23:59:59.
  std::int64_t seconds;
  LocalDateTime to;
};

class Shifting : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shifting, RollsOverTheCalendar) {
  const ShiftCase& c = GetParam();
  EXPECT_EQ(c.from.plusSeconds(c.seconds).iso(), c.to.iso());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shifting,
    ::testing::Values(ShiftCase{{2027, 1, 5, 9, 0, 0}, 86400, {2027, 1, 6, 9, 0, 0}},
                      ShiftCase{{2026, 12, 31, 23, 30, 0}, 3600, {2027, 1, 1, 0, 30, 0}},
                      ShiftCase{{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
                      ShiftCase{{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
                      ShiftCase{{2027, 3, 1, 0, 0, 0}, -1, {2027, 2, 28, 23, 59, 59}},
                      ShiftCase{{1969, 12, 31, 23, 59, 59}, 1, {1970, 1, 1, 0, 0, 0}},
                      ShiftCase{{2027, 1, 5, 9, 0, 0}, 0, {2027, 1, 5, 9, 0, 0}},
                      // Past the ends the clock stops at them.
                      ShiftCase{{9999, 12, 31, 0, 0, 0}, 86400 * 5, {9999, 12, 31, 23, 59, 59}},
                      ShiftCase{{1, 1, 2, 0, 0, 0}, -86400 * 3, {1, 1, 1, 0, 0, 0}}));

TEST(Clocks, TheSetClockMovesOnlyWhenTold) {
  FixedClock clock({2027, 1, 5, 9, 0, 0});
  EXPECT_EQ(clock.now().iso(), "2027-01-05T09:00:00");
  clock.advance(-86400);
  EXPECT_EQ(clock.now().iso(), "2027-01-04T09:00:00");
  // The clock stands at 4 January 09:00, so plusDays(1) gives 5 January 09:00; sameDay has to
  // ignore the 14 hours up to 23:00.
  EXPECT_TRUE(clock.now().plusDays(1).sameDay({2027, 1, 5, 23, 0, 0}));
  clock.set({2030, 6, 1, 12, 0, 0});
  EXPECT_EQ(clock.now().midnight().iso(), "2030-06-01T00:00:00");
  // The real time differs on each run, so only its validity can be checked.
  EXPECT_TRUE(SystemClock().now().valid());
}

}  // namespace
}  // namespace qb
