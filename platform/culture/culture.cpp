/*
 * Formats and reads dates through ICU, using one calendar and two formats built once per culture.
 * A date to be written is first turned into an ICU instant by the shared calendar, then handed to
 * a format; reading goes the other way and ends by writing the date again to compare. Calendar and
 * formats all count in GMT, so the fields come back as they went in, with no zone shift. When ICU
 * cannot write a date, the ISO text takes its place.
 */
#include "platform/culture/culture.hpp"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <limits>

namespace qb {

namespace {

// Longer than any long date text of any culture (bytes); a longer text is not parsed.
constexpr std::size_t kMaxDateText = 256;

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto cal =
      std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, status);
  if (U_FAILURE(status)) return nullptr;
  // Gregorian rules for every year, also before 1582, like the device's calendar.
  cal->setGregorianChange(-std::numeric_limits<double>::max(), status);
  // Strict mode makes ICU report an impossible date as an error instead of rolling it into the
  // next month.
  cal->setLenient(false);
  return cal;
}

// Takes ownership of the raw format, and passes a null on so callers can fall back. The format
// gets its own clone of the calendar, so later changes to the shared one do not reach it.
std::unique_ptr<icu::DateFormat> makeFormat(icu::DateFormat* raw, const icu::Calendar& cal) {
  std::unique_ptr<icu::DateFormat> f(raw);
  if (!f) return nullptr;
  f->setCalendar(cal);
  f->setLenient(false);
  return f;
}

}  // namespace

// The calendar is working space: even the const methods overwrite its fields, so calls must not
// overlap.
struct Culture::Impl {
  icu::Locale locale;
  std::unique_ptr<icu::GregorianCalendar> calendar;
  std::unique_ptr<icu::DateFormat> longDate;
  std::unique_ptr<icu::DateFormat> general;

  // The instant ICU counts for `t` on the zone-less calendar, or nothing when ICU refuses it.
  std::optional<UDate> toUDate(const LocalDateTime& t) const {
    UErrorCode status = U_ZERO_ERROR;
    // Clearing drops fields left by an earlier call, milliseconds included. ICU months start at 0,
    // hence the minus one below.
    calendar->clear();
    calendar->set(t.year, t.month - 1, t.day, t.hour, t.minute, t.second);
    const UDate d = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return d;
  }
};

std::optional<std::string> normaliseLocaleName(std::string_view name) {
  // Cuts off the encoding and modifier: "tr-TR.UTF-8" becomes "tr-TR" here and "tr_TR" after the
  // loop. With neither present the whole name stays.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX" || name.size() > 32) return std::nullopt;
  std::string out;
  for (char c : name) {
    if (c == '-') c = '_';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '_' && !(c >= '0' && c <= '9')) return std::nullopt;
    out += c;
  }
  // A language comes first: two or three letters.
  const std::size_t lang = out.find('_');
  const std::size_t n = lang == std::string::npos ? out.size() : lang;
  // "de_DE" has a language part of 2 letters and passes; "_US" has 0 and is refused.
  if (n < 2 || n > 3) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i)
    if (!((out[i] >= 'a' && out[i] <= 'z') || (out[i] >= 'A' && out[i] <= 'Z')))
      return std::nullopt;
  return out;
}

std::string desktopLocale() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    if (auto name = normaliseLocaleName(v)) return *name;
    return "en_US";  // the first one set decides, even when it is "C"
  }
  return "en_US";
}

Culture::Culture(std::string_view localeName) : impl_(std::make_unique<Impl>()) {
  name_ = normaliseLocaleName(localeName).value_or("en_US");
  impl_->locale = icu::Locale(name_.c_str());
  // name_ is reset together with the locale, so name() reports the culture really in use.
  if (impl_->locale.isBogus()) {
    name_ = "en_US";
    impl_->locale = icu::Locale("en_US");
  }
  // The calendar has to exist before the formats, which copy it.
  impl_->calendar = makeCalendar(impl_->locale);
  if (!impl_->calendar) impl_->calendar = makeCalendar(icu::Locale::getUS());
  impl_->longDate = makeFormat(
      icu::DateFormat::createDateInstance(icu::DateFormat::kLong, impl_->locale), *impl_->calendar);
  impl_->general = makeFormat(icu::DateFormat::createDateTimeInstance(
                                  icu::DateFormat::kShort, icu::DateFormat::kMedium, impl_->locale),
                              *impl_->calendar);
}

Culture::~Culture() = default;

std::string Culture::longDate(const LocalDateTime& t) const {
  std::string out;
  const auto d = impl_->toUDate(t.midnight());
  // The first 10 characters of the ISO text are the date alone, such as "2027-01-05".
  if (!d || !impl_->longDate) return t.iso().substr(0, 10);
  icu::UnicodeString text;
  impl_->longDate->format(*d, text);
  text.toUTF8String(out);
  return out;
}

std::string Culture::generalDateTime(const LocalDateTime& t) const {
  std::string out;
  const auto d = impl_->toUDate(t);
  if (!d || !impl_->general) return t.iso();
  icu::UnicodeString text;
  impl_->general->format(*d, text);
  text.toUTF8String(out);
  return out;
}

std::optional<LocalDateTime> Culture::parseLongDate(std::string_view text) const {
  if (text.empty() || text.size() > kMaxDateText || !impl_->longDate) return std::nullopt;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition pos(0);
  const UDate d = impl_->longDate->parse(u, pos);
  // ICU stops quietly at the first character it cannot use, so trailing text shows only as an
  // index short of the end.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  icu::Calendar& cal = *impl_->calendar;
  cal.clear();
  cal.setTime(d, status);
  // The extended year has no era: 1 BC is year 0, which valid() then refuses.
  LocalDateTime t{cal.get(UCAL_EXTENDED_YEAR, status), cal.get(UCAL_MONTH, status) + 1,
                  cal.get(UCAL_DATE, status)};
  // An ICU status stays failed once set, so this one check covers setTime and the three reads.
  if (U_FAILURE(status) || !t.valid()) return std::nullopt;
  // Only a text this culture writes for that date counts: no near-misses ICU lets through.
  if (longDate(t) != text) return std::nullopt;
  return t;
}

}  // namespace qb
