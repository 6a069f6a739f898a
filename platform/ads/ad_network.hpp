#pragma once

#include <functional>
#include <map>
#include <string>

namespace qb {

// An ad request's settings; the default request has no keywords and no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

// What a rewarded video gave, as the network words it.
struct AdReward {
  std::string type;
  double amount = 0;
};

// One event of a rewarded video.
struct AdEvent {
  enum class Kind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };
  Kind kind = Kind::Loaded;
  std::string message;  // FailedToLoad: why
  AdReward reward;      // Rewarded
};

// Where a video stands, for a target that draws it.
struct AdPlayback {
  bool playing = false;
  double secondsLeft = 0;  // until the reward
  bool canClose = false;   // the viewer may close it now
};

// An advertising network's rewarded videos. Its events may come on any thread, through the sink.
class AdNetwork {
 public:
  using Sink = std::function<void(AdEvent)>;
  virtual ~AdNetwork() = default;
  virtual void setSink(Sink sink) = 0;
  virtual void initialize(const std::string& applicationId) = 0;
  virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual void show() = 0;
  virtual bool loaded() const = 0;
  // Main thread, once per logic frame, with the unscaled frame time (s): the network's own
  // time, which runs on while the game is paused for the video.
  virtual void tick(double /*seconds*/) {}
  virtual AdPlayback playback() const { return {}; }
  // The viewer closes the video (the overlay's close button).
  virtual void close() {}
  // The viewer follows the advert out of the game.
  virtual void leaveApplication() {}
};

}  // namespace qb
