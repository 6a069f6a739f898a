#pragma once

#include <string>

#include "platform/engine/component.hpp"

namespace qb {

class ComponentRegistry;

// The global audio switch: while paused, no source is heard. One per runtime (its service bag).
struct AudioMixer {
  bool paused =
      false;  // follows the pause service (its only writer): PauseReason::SoundOff, Advert
  float masterVolume = 1;
};

// One sound: a clip file below the assets folder ("audio/music.ogg"), or a built-in synthesised
// sound ("engine", "squeal"). The device target plays whatever is playing and not paused.
class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;
  float pitch = 1;

  void onCreate() override {
    if (playOnAwake) playing_ = true;
  }
  void play() {
    playing_ = true;
    paused_ = false;
  }
  void pause() { paused_ = true; }
  void unPause() { paused_ = false; }
  void stop() {
    playing_ = false;
    paused_ = false;
  }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
};

// The mixer of a runtime (created on first use).
AudioMixer& audioMixer(Runtime& runtime);

void registerAudioComponents(ComponentRegistry& registry);

}  // namespace qb
