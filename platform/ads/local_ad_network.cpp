/*
 * Plays out a rewarded video by the clock: load and show set the state, tick moves it on, and
 * raise queues each resulting event for the worker, which calls the sink. raise blocks the main
 * thread until the sink has returned, so a sink must neither wait for the main thread nor call
 * anything here that raises. The mutex guards the queue, the counters, the stop flag and the sink.
 */
#include "platform/ads/local_ad_network.hpp"

#include <algorithm>

namespace qb {

// worker_ is the last member declared, so the mutex, conditions and queue it uses exist before the
// thread starts.
LocalAdNetwork::LocalAdNetwork(Settings settings)
    : settings_(std::move(settings)), worker_([this] { work(); }) {}

LocalAdNetwork::~LocalAdNetwork() {
  {
    // Setting the flag under the lock keeps the worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void LocalAdNetwork::setSink(Sink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void LocalAdNetwork::initialize(const std::string& applicationId) {
  initialized_ = !applicationId.empty();
}

void LocalAdNetwork::load(const AdRequest&, const std::string& adUnitId) {
  if (!initialized_ || adUnitId.empty()) {
    raise(AdEvent{AdEvent::Kind::FailedToLoad,
                  initialized_ ? "No ad unit identifier" : "The network is not initialised",
                  {}});
    return;
  }
  if (loading_ || loaded_) return;  // one video at a time
  loading_ = true;
  loadLeft_ = settings_.loadDelaySeconds;
  // With no delay the load finishes inside this call; a tick of 0 seconds does not advance a video
  // that is playing.
  if (loadLeft_ <= 0) tick(0);
}

void LocalAdNetwork::show() {
  if (playing_ || !loaded_) return;
  loaded_ = false;
  playing_ = true;
  rewarded_ = false;
  played_ = 0;
  raise(AdEvent::Kind::Opening);
  raise(AdEvent::Kind::Started);
}

void LocalAdNetwork::tick(double seconds) {
  if (loading_) {
    loadLeft_ -= seconds;
    // With a delay of 1 s and ticks of 0.4 s, loadLeft_ goes 0.6, 0.2, -0.2, so the request
    // finishes on the third tick.
    if (loadLeft_ <= 0) {
      loading_ = false;
      if (settings_.failLoads) {
        raise(AdEvent{AdEvent::Kind::FailedToLoad, settings_.failMessage, {}});
      } else {
        loaded_ = true;
        raise(AdEvent::Kind::Loaded);
      }
    }
  }
  if (playing_) {
    played_ += seconds;
    if (!rewarded_ && played_ >= settings_.videoSeconds) {
      rewarded_ = true;
      raise(AdEvent{AdEvent::Kind::Rewarded, {}, settings_.reward});
    }
    // Unless the video is closed by hand, Closed follows Rewarded within the same tick.
    if (rewarded_ && !settings_.closeByHand) close();
  }
}

AdPlayback LocalAdNetwork::playback() const {
  // The video may be closed whenever it plays; closed before videoSeconds have passed, it raises
  // Closed and no Rewarded.
  return {playing_, std::max(0.0, settings_.videoSeconds - played_), playing_};
}

void LocalAdNetwork::close() {
  if (!playing_) return;
  playing_ = false;
  raise(AdEvent::Kind::Closed);
}

void LocalAdNetwork::leaveApplication() {
  if (playing_) raise(AdEvent::Kind::LeavingApplication);
}

void LocalAdNetwork::raise(AdEvent event) {
  std::unique_lock<std::mutex> lock(mutex_);
  toRaise_.push_back(std::move(event));
  // The event's place in the count of all events: after two earlier ones mine is 3, and the wait
  // ends once raised_ reaches 3.
  const std::size_t mine = ++queued_;
  wake_.notify_one();
  // The worker hands it on in microseconds; waiting keeps the frame an event lands in fixed.
  handed_.wait(lock, [&] { return raised_ >= mine || stop_; });
}

void LocalAdNetwork::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !toRaise_.empty(); });
    if (stop_) return;
    AdEvent e = std::move(toRaise_.front());
    toRaise_.pop_front();
    // Copied so that the call can run without the lock, and setSink can replace the sink
    // meanwhile.
    Sink sink = sink_;
    lock.unlock();
    if (sink) sink(std::move(e));
    lock.lock();
    ++raised_;
    handed_.notify_all();
  }
}

}  // namespace qb
