/*
 * Adds the script's locale command: the name is checked when the script is read, and running the
 * line hands it to the culture service.
 */
#include "platform/script/locale_verbs.hpp"

#include "platform/culture/culture_service.hpp"
#include "platform/script/script.hpp"

namespace qb {

namespace {

std::optional<std::string> checkLocale(const std::vector<std::string>& a) {
  // Only validity is tested here; the normalised form is discarded and set() later gets the name
  // as written.
  if (normaliseLocaleName(a[0])) return std::nullopt;
  return "locale takes a locale name such as tr-TR, de_DE or en-US; got '" + a[0] + "'";
}

std::optional<std::string> runLocale(Runtime& rt, const std::vector<std::string>& a) {
  cultureService(rt).set(a[0]);
  return std::nullopt;
}

}  // namespace

void addLocaleVerbs(ScriptVerbs& verbs) {
  verbs.add("locale",
            {"locale NAME         set the device's culture for dates (locale tr-TR, locale\n"
             "                      de-DE, locale en-US)",
             1, 1, checkLocale, runLocale, nullptr});
}

}  // namespace qb
