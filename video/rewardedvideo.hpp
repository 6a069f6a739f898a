#pragma once

#include <string>

#include "platform/ads/rewarded_video.hpp"
#include "platform/engine/component.hpp"

namespace qb {

// Keeps a rewarded video loaded, shows it when the watch-video button asks and pays for every
// rewarded event. Its handlers stay registered while the component lives and go with it.
class rewardedvideo : public Component {
 public:
  int reward = 10000;  // money per rewarded event, whatever the network reports
  // Empty: the ones of the online settings.
  std::string applicationId, adUnitId;

  RewardedVideo* rewardBasedVideo = nullptr;  // the runtime's one object, not owned

  void onStart() override;
  void onDestroy() override;

  void RequestRewardBasedVideo();
  void Showrewarded();
  void paraekler(int money);

  void HandleRewardBasedVideoLoaded(RewardedVideo& sender);
  void HandleRewardBasedVideoFailedToLoad(RewardedVideo& sender, const std::string& message);
  void HandleRewardBasedVideoOpened(RewardedVideo& sender);
  void HandleRewardBasedVideoStarted(RewardedVideo& sender);
  void HandleRewardBasedVideoRewarded(RewardedVideo& sender, const AdReward& reward);
  void HandleRewardBasedVideoClosed(RewardedVideo& sender);
  void HandleRewardBasedVideoLeftApplication(RewardedVideo& sender);

 private:
  std::string adUnit() const;
  RewardedVideo::Registration registration_;
};

}  // namespace qb
