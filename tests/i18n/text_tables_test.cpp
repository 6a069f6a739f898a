// The text tables: the shipped ones hold every text of the menus exactly, and a broken table is
// refused or filled from English with a line that names the file and the key.

#include "i18n/text_tables.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/i18n/expected_texts.hpp"
#include "tests/i18n/i18n_host.hpp"

namespace qb::test {
namespace {

// The same codes ExpectedText::in understands, with "ENG" standing for its fallback column.
constexpr const char* kCodes[] = {"TR", "ALM", "ENG"};

// True when a single line contains all the parts, in any order. Parts spread over two lines do not
// count, which ties the file name and the key to the same report.
bool anyLineHas(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const auto& line : lines) {
    bool all = true;
    for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

TEST(TextTables, TheShippedTablesHoldExactlyTheMenuTextsOfEachLanguage) {
  const auto loaded = TextTables::loadFolder(kShippedScenes / "texts");
  EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
  // The codes are expected in alphabetical order, not in the order the files were read.
  EXPECT_EQ(loaded.tables.codes(), (std::vector<std::string>{"ALM", "ENG", "TR"}));
  std::set<std::string> expectedKeys;
  for (const ExpectedText& e : kExpectedTexts) expectedKeys.emplace(e.key);
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const auto keys = loaded.tables.keys(code);
    // Comparing sets catches both directions: a text missing from the table and a key in the table
    // that the expected list does not know.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expectedKeys);
    for (const ExpectedText& e : kExpectedTexts) {
      const std::string* text = loaded.tables.text(code, e.key);
      // Stops the test on null, since the next line dereferences the pointer.
      ASSERT_NE(text, nullptr) << e.key;
      EXPECT_EQ(*text, e.in(code)) << e.key;
    }
  }
  EXPECT_EQ(loaded.tables.codeForName("Turkish"), "TR");
  EXPECT_EQ(loaded.tables.codeForName("German"), "ALM");
  EXPECT_EQ(loaded.tables.codeForName("English"), "ENG");
  // Names are matched with their exact case, and an unknown name gives an empty code.
  EXPECT_EQ(loaded.tables.codeForName("german"), "");
}

// The letters that look alike but are not: written as bytes so no editor can change them.
TEST(TextTables, TurkishAndGermanLettersAreTheExactCharacters) {
  const auto loaded = TextTables::loadFolder(kShippedScenes / "texts");
  // Some literals are split because a hex escape takes in every hex digit that follows it. Written
  // in one piece, "\x9E" followed by "EH" would read the E as part of the number, so the string is
  // closed first and the compiler joins the two halves.
  struct Case {
    const char *code, *key, *bytes;
  } cases[] = {
      {"TR", "garage.checkPointMode", "CHECKPO\xC4\xB0NT MODU"},  // capital dotted I
      {"TR", "garage.toUnlock", "A\xC3\x87MAK i\xC3\x87iN"},      // two small Latin i
      {"TR", "garage.wheelSmoke", "Tekerlek Duman\xC4\xB1"},      // dotless i
      {"TR", "garage.tiltControl", "E\xC4\x9E\xC4\xB0M"},
      {"TR", "garage.city1",
       "\xC5\x9E"
       "EH\xC4\xB0R 1"},
      {"TR", "pause.tiltControl", "Sens\xC3\xB6r"},
      {"TR", "garage.day3", "\xC3\x9C\xC3\xA7\xC3\xBCnc\xC3\xBC G\xC3\xBCn"},
      {"ALM", "garage.select", "W\xC3\x84HLEN"},
      {"ALM", "garage.insufficientMoney", "Nicht gen\xC3\xBCgend geld oder KM"},
      {"ALM", "pause.returnToMenu",
       "Zur\xC3\xBC"
       "ck zum Men\xC3\xBC"},
      {"TR", "offer.watchVideo",
       "5,000 PARA KAZANMAK \n \xC4\xB0\xC3\x87\xC4\xB0N V\xC4\xB0"
       "DEO \xC4\xB0ZLE!"},
      {"ALM", "offer.watchVideo", "5000 UHR VIDEOS \n GELD VERDIENEN"},
      {"ENG", "offer.watchVideo", "WATCH A VIDEO AND \n GET 5,000 MONEY!"},
      {"ENG", "results.score", "Score :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string* text = loaded.tables.text(c.code, c.key);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, c.bytes);
  }
}

TEST(TextTables, AMalformedTableIsRefusedWithItsFileAndWhatIsWrong) {
  struct Case {
    const char* json;
    // Fragments that must all appear in the one reported line. The file name is added to them in
    // the loop because every case needs it.
    std::vector<std::string> says;
  } cases[] = {
      {R"({"code": "TR", "name": "Turkish", "texts": {"a": "x",}})", {"line 1", "parse error"}},
      {"", {"parse error"}},
      {R"(["TR"])", {"expected an object"}},
      {R"({"name": "Turkish", "texts": {}})", {"\"code\""}},
      {R"({"code": "", "name": "Turkish", "texts": {}})", {"\"code\""}},
      {R"({"code": 7, "name": "Turkish", "texts": {}})", {"\"code\""}},
      {R"({"code": "TR", "texts": {}})", {"\"name\""}},
      {R"({"code": "TR", "name": "Turkish"})", {"\"texts\""}},
      {R"({"code": "TR", "name": "Turkish", "texts": ["a"]})", {"\"texts\""}},
      {R"({"code": "TR", "name": "Turkish", "texts": {"pause.resume": 5}})",
       {"'pause.resume'", "not a string"}},
      {R"({"code": "TR", "name": "Turkish", "texts": {"pause.resume": "A", "pause.resume": "B"}})",
       {"'pause.resume'", "twice"}},
      {R"({"code": "TR", "code": "ALM", "name": "Turkish", "texts": {}})", {"'code'", "twice"}},
      {R"({"code": "TR", "name": "Turkish", "texts": {"": "x"}})", {"empty key"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh object for each case, so a table accepted by mistake in one case cannot affect the
    // next.
    TextTables tables;
    std::vector<std::string> problems;
    // The name only labels the message; the JSON comes from the string and no file is read.
    EXPECT_FALSE(tables.addTable(c.json, "texts/tr.json", problems));
    // Exactly one line per table, even for one that breaks off in the middle, and it must exist
    // before front() is used below.
    ASSERT_EQ(problems.size(), 1u);
    std::vector<std::string> says = c.says;
    says.push_back("texts/tr.json");
    EXPECT_TRUE(anyLineHas(problems, says)) << problems.front();
    // A refused table must leave nothing behind, not even its language code.
    EXPECT_FALSE(tables.hasLanguage("TR"));
  }
}

// Tables in a folder of their own: English with two keys, and what each case adds.
struct TableFolder {
  SceneFolder folder{kShippedScenes};
  TableFolder() {
    // Drops the shipped tables copied with the folder, so that only the small ones written by a
    // test are loaded and the problem counts can be exact.
    fs::remove_all(folder.dir() / "texts");
    put("en.json", R"({"code": "ENG", "name": "English", "texts": {"a": "A", "b": "B"}})");
  }
  void put(const std::string& file, const std::string& json) const {
    folder.write("texts/" + file, json);
  }
  TextTables::Loaded load() const { return TextTables::loadFolder(folder.dir() / "texts"); }
};

TEST(TextTables, AKeyMissingFromOneLanguageShowsEnglishAndSaysSoOnce) {
  TableFolder f;
  f.put("tr.json", R"({"code": "TR", "name": "Turkish", "texts": {"a": "Ä", "c": "C"}})");
  const auto loaded = f.load();
  // One line for each direction of mismatch: Turkish lacks "b", and English lacks "c". The absent
  // German table adds no third line.
  ASSERT_EQ(loaded.problems.size(), 2u);
  EXPECT_TRUE(anyLineHas(loaded.problems, {"texts/tr.json", "'b'", "English text is shown"}));
  EXPECT_TRUE(anyLineHas(loaded.problems, {"texts/tr.json", "'c'", "texts/en.json lacks"}));
  EXPECT_EQ(*loaded.tables.text("TR", "a"), "Ä");
  EXPECT_EQ(*loaded.tables.text("TR", "b"), "B");
  EXPECT_EQ(*loaded.tables.text("ALM", "a"), "A");  // no German table: English
  // English is the last fallback, so a key it lacks gives null even though the Turkish table has
  // it.
  EXPECT_EQ(loaded.tables.text("ENG", "c"), nullptr);
  EXPECT_EQ(loaded.tables.text("ENG", "nothing"), nullptr);
}

TEST(TextTables, TwoFilesWithOneCodeRefuseTheSecondNamingBoth) {
  TableFolder f;
  f.put("de.json", R"({"code": "ALM", "name": "German", "texts": {"a": "DA", "b": "DB"}})");
  // The load order decides which file is refused. The test needs de.json to be read before
  // de2.json, whatever order the directory lists them in.
  f.put("de2.json", R"({"code": "ALM", "name": "Deutsch", "texts": {"a": "X", "b": "Y"}})");
  const auto loaded = f.load();
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_TRUE(anyLineHas(loaded.problems, {"texts/de2.json", "refused", "'ALM'", "texts/de.json"}));
  EXPECT_EQ(*loaded.tables.text("ALM", "a"), "DA");
  // The name of the refused table is not registered either, so "Deutsch" cannot select the German
  // table that was kept.
  EXPECT_EQ(loaded.tables.codeForName("Deutsch"), "");
}

TEST(TextTables, NoEnglishTableOrNoTablesAtAllIsSaid) {
  {
    // Both folders in this test get the same directory name, since it is made from the process and
    // the test. The block removes the first before the second is created.
    TableFolder f;
    fs::remove(f.folder.dir() / "texts" / "en.json");
    f.put("tr.json", R"({"code": "TR", "name": "Turkish", "texts": {"a": "TA"}})");
    const auto loaded = f.load();
    EXPECT_TRUE(anyLineHas(loaded.problems, {"no English text table"}));
    // Without English the other tables stay usable; only the fallback is gone.
    EXPECT_EQ(*loaded.tables.text("TR", "a"), "TA");
    EXPECT_EQ(loaded.tables.text("ENG", "a"), nullptr);
  }
  {
    TableFolder f;
    fs::remove_all(f.folder.dir() / "texts");
    // A folder that does not exist must be reported as a problem, not thrown as an exception.
    const auto loaded = f.load();
    EXPECT_TRUE(anyLineHas(loaded.problems, {"no text tables in"}));
    EXPECT_TRUE(loaded.tables.codes().empty());
  }
}

}  // namespace
}  // namespace qb::test
