// The one reading rule of the stored language code: exactly "TR" is Turkish, otherwise exactly
// "ALM" is German, anything else (a missing key, other letter cases, other codes) is English.

#include <gtest/gtest.h>

#include <string>

#include "i18n/language.hpp"
#include "i18n/text_service.hpp"
#include "tests/i18n/i18n_host.hpp"

namespace qb::test {
namespace {

struct Reading {
  const char* stored;
  Language language;
  const char* code;  // what a language component stores back
};
constexpr Reading kReadings[] = {
    {"TR", Language::Turkish, "TR"},   {"ALM", Language::German, "ALM"},
    {"ENG", Language::English, "ENG"}, {"", Language::English, "ENG"},
    {"tr", Language::English, "ENG"},  {"Tr", Language::English, "ENG"},
    {"alm", Language::English, "ENG"}, {"DE", Language::English, "ENG"},
    {"TR ", Language::English, "ENG"}, {" ALM", Language::English, "ENG"},
    {"TUR", Language::English, "ENG"}, {"Turkish", Language::English, "ENG"},
};

TEST(LanguageCode, OnlyTheExactCodesNameTurkishAndGerman) {
  const auto loaded = TextTables::loadFolder(kShippedScenes / "texts");
  const TextService service(loaded.tables);
  for (const Reading& r : kReadings) {
    SCOPED_TRACE(r.stored);
    EXPECT_EQ(languageFromCode(r.stored), r.language);
    EXPECT_EQ(service.languageCode(r.stored), r.code);
  }
}

TEST(LanguageCode, AMissingKeyReadsAsEnglish) {
  auto store = Store::inMemory();
  EXPECT_EQ(storedLanguage(*store), Language::English);
  store->setString("Language", "ALM");
  EXPECT_EQ(storedLanguage(*store), Language::German);
}

}  // namespace
}  // namespace qb::test
