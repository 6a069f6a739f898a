// The desktop's link opener hands on web addresses only.

#include "platform/desktop/system_link_opener.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

namespace qb {
namespace {

TEST(SystemLinkOpener, RefusesWhatIsNotAWebAddress) {
  for (const char* address : {"file:///etc/passwd", "--help", "https://a.org/$(reboot) x",
                              "mailto:someone@example.org", "https://a.org/\n"}) {
    SCOPED_TRACE(address);
    Log log;
    EXPECT_FALSE(SystemLinkOpener(log).open(address));
    EXPECT_TRUE(log.contains("the link was not opened"));
  }
}

}  // namespace
}  // namespace qb
