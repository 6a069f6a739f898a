/*
 * Does calendar arithmetic by turning a date and time into a count of seconds, adding, and turning
 * it back. Parsing checks the shape of the text first and the calendar second, so each kind of
 * mistake gets its own message. No time zone enters except when the system clock is read.
 */
#include "platform/core/wall_clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qb {

namespace {

using namespace std::chrono;

constexpr LocalDateTime kEarliest{1, 1, 1, 0, 0, 0};
constexpr LocalDateTime kLatest{9999, 12, 31, 23, 59, 59};

// Seconds since 1970-01-01T00:00:00 of the same (zone-less) calendar.
std::int64_t toSeconds(const LocalDateTime& t) {
  // Expects real calendar fields; each day counts as exactly 86400 seconds, so there are no
  // daylight-saving jumps.
  const sys_days d{year{t.year} / month{static_cast<unsigned>(t.month)} /
                   day{static_cast<unsigned>(t.day)}};
  return std::int64_t{d.time_since_epoch().count()} * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

LocalDateTime fromSeconds(std::int64_t s) {
  std::int64_t days = s / 86400, rest = s % 86400;
  // Division truncates towards zero, so times before 1970 need a borrow: -1 gives day 0 and rest
  // -1, corrected to day -1 and 86399, which is 1969-12-31T23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60),
          static_cast<int>(rest % 60)};
}

}  // namespace

bool LocalDateTime::valid() const {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  // The range checks above let 30 February through; the calendar check refuses it, and knows leap
  // years.
  return year_month_day{std::chrono::year{year} / static_cast<unsigned>(month) /
                        static_cast<unsigned>(day)}
      .ok();
}

LocalDateTime LocalDateTime::plusSeconds(std::int64_t seconds) const {
  // The limits are compared with the distance left to each end, not with from + seconds, because
  // that sum could overflow for a huge step.
  static const std::int64_t lo = toSeconds(kEarliest), hi = toSeconds(kLatest);
  const std::int64_t from = toSeconds(*this);
  // Past the calendar's ends the clock stops at them.
  if (seconds < lo - from) return kEarliest;
  if (seconds > hi - from) return kLatest;
  return fromSeconds(from + seconds);
}

std::string LocalDateTime::iso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text, std::string& error) {
  // Exactly YYYY-MM-DDTHH:MM:SS: digits where the pattern has 9, the separators where it has them.
  constexpr std::string_view pattern = "9999-99-99T99:99:99";
  bool shape = text.size() == pattern.size();
  // The loop stops at the first mismatch, and a wrong length skips it, so the pattern is not read
  // past its end.
  for (std::size_t i = 0; shape && i < text.size(); ++i)
    shape = pattern[i] == '9' ? (text[i] >= '0' && text[i] <= '9') : text[i] == pattern[i];
  if (!shape) {
    error = "expected a local date and time YYYY-MM-DDTHH:MM:SS, got '" + std::string(text) + "'";
    return std::nullopt;
  }
  // Can convert without checks because the shape test has already proved that these positions hold
  // digits.
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  LocalDateTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
  if (!t.valid()) {
    error = "'" + std::string(text) + "' is not a real date and time of day";
    return std::nullopt;
  }
  return t;
}

LocalDateTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // A leap second shows as the last second of its minute.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
          tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

}  // namespace qb
