#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/ads/ad_network.hpp"

namespace qb {

// A stand-in advertising network on this machine, for tests, demos and the desktop: a request
// loads after a delay or fails, and a shown "video" lasts a fixed time. Its state moves on the
// main thread's ticks; its events are raised from a worker thread of its own, as a real network
// would raise them. Each event is handed to the sink before the tick that raised it returns, so
// a run with the same frames sees the same events in the same frames.
class LocalAdNetwork final : public AdNetwork {
 public:
  struct Settings {
    double loadDelaySeconds = 1;  // from the request to loaded (or failed)
    bool failLoads = false;       // every request fails with failMessage
    std::string failMessage = "No fill";
    double videoSeconds = 5;   // from opening to the reward
    bool closeByHand = false;  // the video waits for close() after the reward (desktop)
    AdReward reward{"coins", 1};
  };

  explicit LocalAdNetwork(Settings settings);
  ~LocalAdNetwork() override;

  void setSink(Sink sink) override;
  void initialize(const std::string& applicationId) override;
  void load(const AdRequest& request, const std::string& adUnitId) override;
  void show() override;
  bool loaded() const override { return loaded_; }
  void tick(double seconds) override;
  AdPlayback playback() const override;
  void close() override;
  void leaveApplication() override;

  Settings& settings() { return settings_; }

 private:
  void raise(AdEvent event);
  void raise(AdEvent::Kind kind) { raise(AdEvent{kind, {}, {}}); }
  void work();

  Settings settings_;
  // Main thread.
  bool initialized_ = false, loading_ = false, loaded_ = false, playing_ = false;
  bool rewarded_ = false;
  double loadLeft_ = 0, played_ = 0;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_, handed_;
  std::deque<AdEvent> toRaise_;
  std::size_t raised_ = 0, queued_ = 0;
  bool stop_ = false;
  Sink sink_;
  std::thread worker_;
};

}  // namespace qb
