/*
 * Checks the store's text form: one JSON object per line, in key order, with the fields key, kind
 * and value. Entries are dumped, parsed and compared for an exact round trip, while bad input must
 * yield no entries and an error that starts with the line number.
 */
#include "platform/store/store_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/store/store_test_util.hpp"

namespace qb {
namespace {

TEST(StoreText, DumpSortsByKeyAndReadsBackExactly) {
  // 1.0e-38f lies below the smallest normal float, about 1.18e-38, so the text must preserve a
  // subnormal value as well.
  const StoreEntries entries{
      {"Money", 1000},
      {"Language", std::string("ALM")},
      {"Name", std::string("Ayşe \"Şoför\"\n")},
      {"Tiny", 1.0e-38f},
      {"Third", 1.0f / 3.0f},
      {"NegZero", -0.0f},
      {"Nan", std::numeric_limits<float>::quiet_NaN()},
      {"Inf", -std::numeric_limits<float>::infinity()},
      {"Min", std::numeric_limits<std::int32_t>::min()},
  };
  const std::string text = dumpStoreText(entries);
  // JSON has no number for infinity, so it is written as a string, with `kind` still marking it as
  // a float.
  EXPECT_EQ(text.substr(0, text.find('\n')), R"({"key":"Inf","kind":"float","value":"-inf"})");
  EXPECT_NE(text.find(R"({"key":"Money","kind":"int","value":1000})"), std::string::npos);

  const StoreTextResult back = parseStoreText(text);
  ASSERT_TRUE(back.ok()) << back.error;
  test::expectSameEntries(back.entries, entries);
}

TEST(StoreText, FirstBadLineRejectsEverythingWithItsNumber) {
  const std::string good = R"({"key":"Money","kind":"int","value":5})";
  // A null `error` checks only the rejection and its line number. 2147483648 is one past the
  // largest 32-bit int, and 1e39 exceeds the largest float, about 3.4e38.
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"(["Money","int",5])", "expected a JSON object"},
      {R"({"key":"A","kind":"int"})", "missing field \"value\""},
      {R"({"key":"A","kind":"int","value":1,"extra":2})", "unexpected field \"extra\""},
      {R"({"key":"A","kind":"int","value":1,"kind":"int"})", "appears twice"},
      {R"({"key":7,"kind":"int","value":1})", "\"key\" must be a string"},
      {R"({"key":"A","kind":"bool","value":true})", "unknown kind \"bool\""},
      {R"({"key":"A","kind":"int","value":2147483648})", "out of the 32-bit range"},
      {R"({"key":"A","kind":"int","value":1.5})", "int value 1.5 is not an integer"},
      {R"({"key":"A","kind":"int","value":"1"})", "must be a number"},
      {R"({"key":"A","kind":"float","value":1e39})", "out of range"},
      {R"({"key":"A","kind":"string","value":3})", nullptr},
      {R"({"key":"Money","kind":"int","value":6})", "already appears on line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Blank lines count towards the line number but are otherwise skipped.
    const StoreTextResult result = parseStoreText(good + "\n\n" + c.line + "\n");
    EXPECT_FALSE(result.ok());
    // The valid first line must not slip through: parsing is all or nothing.
    EXPECT_TRUE(result.entries.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(result.error.rfind("line 3: ", 0), 0u) << result.error;
    if (c.error) {
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
  }
}

TEST(StoreText, EmptyTextIsAnEmptyStore) {
  // A line holding only spaces counts as blank too.
  const StoreTextResult result = parseStoreText("\n  \n");
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_TRUE(result.entries.empty());
  EXPECT_EQ(dumpStoreText({}), "");
}

}  // namespace
}  // namespace qb
