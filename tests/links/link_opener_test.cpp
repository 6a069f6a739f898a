// Only http and https links are opened; everything else is logged and ignored.

#include "platform/links/link_opener.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/web_address.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb::test {
namespace {

// Feeds a table of address strings to isWebAddress and to the link opener of a fresh runtime, and
// expects both to give the verdict stored beside each string. The store lives in memory and the
// display only records, so nothing outside the test is touched. A log sink collects what the
// opener writes, which shows that an attempt leaves one line whether it was opened or refused.
struct AddressCase {
  std::string address;
  bool opened;
};

const std::vector<AddressCase>& addressCases() {
  static const std::vector<AddressCase> cases = {
      {"http://example.org/promo", true},
      {"https://example.org/promo?from=garage#top", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"Http://example.org", true},
      {"https://127.0.0.1:8765/link", true},
      {"javascript:alert(1)", false},
      {"JavaScript://example.org/%0aalert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"market://details?id=x", false},
      {"ftp://example.org/", false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https:example.org", false},
      {"//example.org", false},
      {"example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"https://example.org/\t", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://ex\xc3\xa4mple.org/", false},
      {"https://example.org/" + std::string(kMaxWebAddressLength - 20, 'a'), true},
      {"https://example.org/" + std::string(kMaxWebAddressLength - 19, 'a'), false},
      {"https://example.org/" + std::string(100000, 'a'), false},
  };
  return cases;
}

TEST(LinkOpener, OpensOnlyHttpAndHttpsAddresses) {
  auto store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime(RuntimeConfig{"", "en"}, *store, display);
  std::vector<std::string> log;
  runtime.log().setSink([&](std::string_view l) { log.emplace_back(l); });
  LinkOpener& opener = linkOpener(runtime);
  for (const AddressCase& c : addressCases()) {
    log.clear();
    // Failure messages show at most 60 characters, since the longest case has 100020.
    const std::string shown = c.address.substr(0, 60);
    EXPECT_EQ(isWebAddress(c.address), c.opened) << shown;
    EXPECT_EQ(opener.open(c.address), c.opened) << shown;
    // A fatal check, because the lines below read log[0].
    ASSERT_EQ(log.size(), 1u) << shown;
    if (c.opened) {
      EXPECT_EQ(log[0], "link: open " + c.address);
    } else {
      EXPECT_TRUE(log[0].starts_with("link: ignored '")) << log[0];
      EXPECT_LT(log[0].size(), 300u) << "a refused address is cut in the log";
      EXPECT_EQ(log[0].find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qb::test
