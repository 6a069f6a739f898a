#pragma once

#include <string>
#include <string_view>

namespace qb {

class Store;

enum class Language { Turkish, German, English };

// The one reading rule of the stored "Language" code: exactly "TR" is Turkish, otherwise exactly
// "ALM" is German, anything else (a missing key included) is English.
Language languageFromCode(std::string_view code);
Language storedLanguage(const Store& store);

// The code stored for a device language (ISO 639-1, "tr", "de", ...): "TR", "ALM" or "ENG".
std::string languageCodeForDevice(std::string_view deviceLanguage);

// Picks the text of the given language.
inline const char* pick(Language lang, const char* tr, const char* de, const char* en) {
  return lang == Language::Turkish ? tr : lang == Language::German ? de : en;
}

}  // namespace qb
