/*
 * Connects the garage or drive scene to the shared rewarded-video service. At start it registers
 * its handlers, initializes the service and requests a video; showing one later leads back here
 * through the events. The rewarded event pays the money and restarts the cooldown, and the closed
 * event requests the next video.
 */
#include "video/rewardedvideo.hpp"

#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"
#include "state/profile_store.hpp"
#include "video/nexa_ads_timer.hpp"

namespace qb {

namespace {

const AdSettings* adSettings(Runtime& runtime) { return runtime.services().find<AdSettings>(); }

}  // namespace

void rewardedvideo::onStart() {
  rewardBasedVideo = &rewardedVideo(runtime());
  RewardedVideoHandlers h;
  // The handlers capture this component, so they must not outlive it; onDestroy drops the
  // registration for that reason.
  h.loaded = [this](RewardedVideo& s) { HandleRewardBasedVideoLoaded(s); };
  h.failedToLoad = [this](RewardedVideo& s, const std::string& m) {
    HandleRewardBasedVideoFailedToLoad(s, m);
  };
  h.opening = [this](RewardedVideo& s) { HandleRewardBasedVideoOpened(s); };
  h.started = [this](RewardedVideo& s) { HandleRewardBasedVideoStarted(s); };
  h.rewarded = [this](RewardedVideo& s, const AdReward& r) {
    HandleRewardBasedVideoRewarded(s, r);
  };
  h.closed = [this](RewardedVideo& s) { HandleRewardBasedVideoClosed(s); };
  h.leavingApplication = [this](RewardedVideo& s) { HandleRewardBasedVideoLeftApplication(s); };
  // Registered before the first load, so that its loaded or failed event finds a listener.
  registration_ = rewardBasedVideo->listen(std::move(h));

  // The component's own id wins, and the settings fill in only when it is empty.
  std::string appId = applicationId;
  if (appId.empty())
    if (const AdSettings* ads = adSettings(runtime())) appId = ads->applicationId;
  rewardBasedVideo->initialize(appId);
  rewardBasedVideo = &rewardedVideo(runtime());
  RequestRewardBasedVideo();
}

void rewardedvideo::onDestroy() { registration_.reset(); }

std::string rewardedvideo::adUnit() const {
  if (!adUnitId.empty()) return adUnitId;
  const AdSettings* ads = adSettings(runtime());
  // Without an own id or settings the load gets an empty ad unit.
  return ads ? ads->rewardedAdUnitId : std::string();
}

void rewardedvideo::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->load(AdRequest{}, adUnit());
}

void rewardedvideo::Showrewarded() {
  if (rewardBasedVideo) rewardBasedVideo->show();
}

void rewardedvideo::paraekler(int money) { ProfileStore(store()).addMoney(money); }

void rewardedvideo::HandleRewardBasedVideoLoaded(RewardedVideo&) {
  log().write("HandleRewardBasedVideoLoaded event received");
}

// A failure is logged without a new request, so a load that keeps failing cannot loop.
void rewardedvideo::HandleRewardBasedVideoFailedToLoad(RewardedVideo&, const std::string& message) {
  log().write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void rewardedvideo::HandleRewardBasedVideoOpened(RewardedVideo&) {
  log().write("HandleRewardBasedVideoOpened event received");
}

void rewardedvideo::HandleRewardBasedVideoStarted(RewardedVideo&) {
  log().write("HandleRewardBasedVideoStarted event received");
}

// The amount paid is the component's own reward, not the one carried by the event. Money is added
// first and does not depend on a cooldown object being there.
void rewardedvideo::HandleRewardBasedVideoRewarded(RewardedVideo&, const AdReward&) {
  paraekler(reward);
  // The next video is offered only after another full cooldown of online play.
  if (nexaAdsTimer* cooldown = nexaAdsTimer::instanceOf(runtime())) cooldown->restartCooldown();
}

// Requests the next video whether or not this one was rewarded.
void rewardedvideo::HandleRewardBasedVideoClosed(RewardedVideo&) { RequestRewardBasedVideo(); }

void rewardedvideo::HandleRewardBasedVideoLeftApplication(RewardedVideo&) {
  log().write("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace qb
