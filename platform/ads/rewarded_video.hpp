#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_network.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

class RewardedVideo;

// What a user of rewarded videos is told; any handler may be left empty. Called on the main
// thread, at the start of a frame, with the rewarded-video object as the sender.
struct RewardedVideoHandlers {
  std::function<void(RewardedVideo&)> loaded;
  std::function<void(RewardedVideo&, const std::string& message)> failedToLoad;
  std::function<void(RewardedVideo&)> opening;
  std::function<void(RewardedVideo&)> started;
  std::function<void(RewardedVideo&, const AdReward&)> rewarded;
  std::function<void(RewardedVideo&)> closed;
  std::function<void(RewardedVideo&)> leavingApplication;
};

// The runtime's one rewarded-video object (see rewardedVideo()): every component that offers
// videos shares it. The network's events, from whatever thread it raises them, are queued to
// the main thread through the runtime's event queue and handed to the registered handlers.
// While a video plays (opening to closed) the game is paused for the advert.
class RewardedVideo final : public FrameHook {
 public:
  // Keeps handlers registered; destroying it (with its component) unregisters them, and an
  // event already queued then reaches nobody.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& o) noexcept;
    Registration& operator=(Registration&& o) noexcept;
    ~Registration() { reset(); }
    void reset();
    bool active() const;

   private:
    friend class RewardedVideo;
    struct Dispatcher;
    Registration(std::weak_ptr<Dispatcher> d, std::uint64_t id)
        : dispatcher_(std::move(d)), id_(id) {}
    std::weak_ptr<Dispatcher> dispatcher_;
    std::uint64_t id_ = 0;
  };

  RewardedVideo(Runtime& runtime, std::unique_ptr<AdNetwork> network);
  ~RewardedVideo() override;
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  [[nodiscard]] Registration listen(RewardedVideoHandlers handlers);
  void initialize(const std::string& applicationId);
  // Asks for a video for the ad unit; loaded or failed to load follows.
  void load(const AdRequest& request, const std::string& adUnitId);
  // Plays the loaded video; with none loaded nothing plays (a log line says so).
  void show();
  bool isLoaded() const { return network_->loaded(); }
  AdPlayback playback() const { return network_->playback(); }
  void close() { network_->close(); }
  void leaveApplication() { network_->leaveApplication(); }
  AdNetwork& network() { return *network_; }
  std::size_t registrations() const;

  void beforeUpdate(float) override { network_->tick(runtime_.unscaledDeltaTime()); }

 private:
  Runtime& runtime_;
  std::shared_ptr<Registration::Dispatcher> dispatcher_;
  std::unique_ptr<AdNetwork> network_;
};

// The application identifier, ad unit and test network of the online settings file.
struct AdSettings {
  std::string applicationId;
  std::string rewardedAdUnitId;
  bool useLocalNetwork = true;
};

// The runtime's rewarded-video object; created on first use on a local test network with its
// default settings unless one was provided.
RewardedVideo& rewardedVideo(Runtime& runtime);

}  // namespace qb
