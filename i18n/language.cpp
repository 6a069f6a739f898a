#include "i18n/language.hpp"

#include <cctype>

#include "platform/store/store.hpp"

namespace qb {

Language languageFromCode(std::string_view code) {
  if (code == "TR") return Language::Turkish;
  if (code == "ALM") return Language::German;
  return Language::English;
}

Language storedLanguage(const Store& store) {
  return languageFromCode(store.getString("Language"));
}

std::string languageCodeForDevice(std::string_view device) {
  // Accept "tr", "tr_TR.UTF-8", "de-AT", "de:en" (a preference list) and the like: only the
  // first language part counts.
  std::string lang;
  for (char c : device) {
    if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
    lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (lang == "tr" || lang == "turkish") return "TR";
  if (lang == "de" || lang == "german") return "ALM";
  return "ENG";
}

}  // namespace qb
