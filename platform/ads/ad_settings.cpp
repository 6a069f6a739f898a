/*
 * Reads the ad identifiers and the local network's settings from one JSON file into the caller's
 * structs. A field the file leaves out keeps the value the caller put there, so defaults must be
 * set before the call.
 */
#include "platform/ads/ad_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace qb {

bool readAdSettings(const std::filesystem::path& file, AdSettings& ads,
                    LocalAdNetwork::Settings& network, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // The false turns parse exceptions off: malformed text comes back as a discarded value, which
  // the checks below test for.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!in.good() && j.is_discarded()) {
    error = file.string() + ": cannot read the online settings";
    return false;
  }
  if (j.is_discarded() || !j.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  // value() throws when a field has the wrong type. Fields are assigned one by one, so those read
  // before the bad one already hold the file's values when false is returned.
  try {
    const nlohmann::json a = j.value("ads", nlohmann::json::object());
    ads.applicationId = a.value("applicationId", ads.applicationId);
    ads.rewardedAdUnitId = a.value("rewardedAdUnitId", ads.rewardedAdUnitId);
    const nlohmann::json n = a.value("localNetwork", nlohmann::json::object());
    network.loadDelaySeconds = n.value("loadDelaySeconds", network.loadDelaySeconds);
    network.failLoads = n.value("failLoads", network.failLoads);
    network.failMessage = n.value("failMessage", network.failMessage);
    network.videoSeconds = n.value("videoSeconds", network.videoSeconds);
  } catch (const nlohmann::json::exception& e) {
    error = file.string() + ": ads: " + e.what();
    return false;
  }
  return true;
}

}  // namespace qb
