#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/wall_clock.hpp"

namespace qb {

// Turns a locale name as the device or a person writes it ("tr_TR.UTF-8", "de-DE", "en",
// "tr_TR@euro") into ICU's form ("tr_TR"). Nothing for "C", "POSIX", an empty name or one with
// characters a locale name never has.
std::optional<std::string> normaliseLocaleName(std::string_view name);

// The locale the desktop's environment names for dates: $LC_ALL, else $LC_TIME, else $LANG
// (the first one set and not empty); "en_US" when none names a usable locale.
std::string desktopLocale();

// How dates read in one culture (a language and region), on ICU. Main thread only (ICU's
// formatters are not shared between threads). Dates use the proleptic Gregorian calendar with
// no time zone: a LocalDateTime is formatted as the device's clock shows it.
class Culture {
 public:
  // An unusable name gives "en_US".
  explicit Culture(std::string_view localeName = "en_US");
  ~Culture();
  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

  const std::string& name() const { return name_; }

  // The culture's long date text, date only: "5 Ocak 2027", "5. Januar 2027", "January 5, 2027".
  std::string longDate(const LocalDateTime& t) const;
  // Reads a long date text of this culture back, strictly: the whole text, a real date of
  // years 1 to 9999, and one that this culture writes the same way again. Midnight of that
  // date, or nothing (a text of another culture, a damaged one).
  std::optional<LocalDateTime> parseLongDate(std::string_view text) const;
  // The culture's general date and time text (short date, time with seconds), for log lines.
  std::string generalDateTime(const LocalDateTime& t) const;

 private:
  struct Impl;
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
