// The strict number reading of the command line and the scripts.

#include "platform/core/number.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace qb {
namespace {

// Feeds parseStrictNumber plain decimals and near misses: signs other than a leading minus,
// spaces, hex, a bare exponent, and values too large or too small for a double must all come back
// empty.
TEST(StrictNumber, ReadsPlainDecimalsAndRefusesEverythingElse) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},    {"-0.5", -0.5}, {".25", 0.25},    {"5.", 5},
      {"1e3", 1000}, {"2E-2", 0.02}, {"1e+2", 100},    {"0", 0},
      {"", {}},      {"-", {}},      {".", {}},        {"+5", {}},
      {" 5", {}},    {"5 ", {}},     {"0x10", {}},     {"1e", {}},
      {"1e+", {}},   {"nan", {}},    {"inf", {}},      {"-inf", {}},
      {"1e999", {}}, {"1e-999", {}}, {"1,5", {}},      {"5s", {}},
      {"--5", {}},   {"1.2.3", {}},  {"\xd9\xa5", {}}, {std::string_view("5\0", 2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // Comparing optionals keeps a refusal distinct from a parsed 0.
    EXPECT_EQ(parseStrictNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace qb
