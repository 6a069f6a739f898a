#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

// A local date and time of day as the device's clock shows it (no time zone), to the second.
struct LocalDateTime {
  int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;

  auto operator<=>(const LocalDateTime&) const = default;

  bool valid() const;
  // Calendar arithmetic: days roll over months, years and leap days.
  LocalDateTime plusSeconds(std::int64_t seconds) const;
  LocalDateTime plusDays(int days) const { return plusSeconds(std::int64_t{days} * 86400); }
  LocalDateTime midnight() const { return {year, month, day, 0, 0, 0}; }
  bool sameDay(const LocalDateTime& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
  // "2027-01-05T09:00:00"
  std::string iso() const;
};

// Reads "YYYY-MM-DDTHH:MM:SS" (years 1 to 9999, a real calendar day, 24-hour time). On a
// malformed text returns nothing and says why in `error`.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text, std::string& error);

// The local date and time, behind an interface so that runs and tests can set it.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime now() const = 0;
};

// The device's clock in its local time zone.
class SystemClock final : public WallClock {
 public:
  LocalDateTime now() const override;
};

// A clock that shows what it was set to, and moves only when told.
class FixedClock final : public WallClock {
 public:
  explicit FixedClock(LocalDateTime at) : now_(at) {}
  LocalDateTime now() const override { return now_; }
  void set(LocalDateTime at) { now_ = at; }
  void advance(std::int64_t seconds) { now_ = now_.plusSeconds(seconds); }

 private:
  LocalDateTime now_;
};

}  // namespace qb
