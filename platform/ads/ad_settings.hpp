#pragma once

#include <filesystem>
#include <string>

#include "platform/ads/local_ad_network.hpp"
#include "platform/ads/rewarded_video.hpp"

namespace qb {

// The "ads" section of the online settings file:
//   {"ads": {"applicationId": "...", "rewardedAdUnitId": "...",
//            "localNetwork": {"loadDelaySeconds": 1, "failLoads": false, "videoSeconds": 5}}}
bool readAdSettings(const std::filesystem::path& file, AdSettings& ads,
                    LocalAdNetwork::Settings& network, std::string& error);

}  // namespace qb
