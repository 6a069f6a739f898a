// The online settings file: the shipped one reads and names usable addresses; a damaged one
// fails with the file and the field named.

#include "platform/http/online_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/ad_settings.hpp"
#include "platform/core/web_address.hpp"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// One file feeds two readers, the HTTP settings and the ad settings, so an edit to it can break
// either half. Each read is asserted, so the values are checked only after it succeeded.
TEST(OnlineSettings, ShippedFileReadsWithUsableAddressesAndIds) {
  const fs::path file = fs::path(QB_SOURCE_DIR) / "assets" / "settings" / "online.json";
  HttpLimits limits;
  OnlineAddresses addresses;
  std::string error;
  ASSERT_TRUE(readHttpSettings(file, limits, addresses, error)) << error;
  for (const std::string& a : {addresses.connectivityProbe, addresses.promotionCheck,
                               addresses.promotionLink, addresses.promotionImage})
    EXPECT_TRUE(isWebAddress(a)) << "'" << a << "'";
  EXPECT_GT(limits.maxBodyBytes, 0);
  EXPECT_GT(limits.maxImagePixels, 0);
  AdSettings ads;
  LocalAdNetwork::Settings network;
  ASSERT_TRUE(readAdSettings(file, ads, network, error)) << error;
  EXPECT_FALSE(ads.applicationId.empty());
  EXPECT_FALSE(ads.rewardedAdUnitId.empty());
  EXPECT_GT(network.videoSeconds, 0);
}

TEST(OnlineSettings, DamagedFilesFailAndNameWhatIsWrong) {
  // The process id keeps test processes running side by side out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("qb_online_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* text;
    const char* errorHas;
  };
  // Three kinds of damage: text that is no JSON object, a field of the wrong type, and a number
  // out of range, where zero or a negative is refused. For the last two the error must name the
  // field.
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"{\"http\": {\"maxBodyBytes\": \"many\"}}", "maxBodyBytes"},
      {"{\"addresses\": {\"promotionCheck\": 7}}", "promotionCheck"},
      {"{\"http\": {\"maxBodyBytes\": 0}}", "maxBodyBytes"},
      {"{\"http\": {\"stallSeconds\": -1}}", "stallSeconds"},
      {"{\"http\": {\"totalTimeoutSeconds\": 0}}", "totalTimeoutSeconds"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / "online.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read; each case overwrites the last.
    std::ofstream(file, std::ios::binary) << c.text;
    HttpLimits limits;
    OnlineAddresses addresses;
    std::string error;
    EXPECT_FALSE(readHttpSettings(file, limits, addresses, error)) << c.text;
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_NE(error.find("online.json"), std::string::npos) << error;
  }
  std::string error;
  HttpLimits limits;
  OnlineAddresses addresses;
  // A missing file must fail too, though its error text is left unchecked.
  EXPECT_FALSE(readHttpSettings(dir / "missing.json", limits, addresses, error));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qb::test
