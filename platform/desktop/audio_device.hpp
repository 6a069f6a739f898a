#pragma once

// The sound card through SDL2: plays every live AudioSource that is playing (clip files or the
// built-in "music"), the engine note of the player car in its own voice following its revolutions
// at the physics rate, and tyre squeal while it slides; the runtime's mixer pause silences
// everything. The built-in music is made in the background and joins in when it is ready. No
// audio device is not an error: the game runs silent and says so once.

#include <SDL.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/clip_decoder.hpp"
#include "platform/desktop/engine_voice.hpp"
#include "platform/desktop/synth.hpp"

namespace qb {

class Log;
class CarController;
class Runtime;

// What the game wants heard, handed to the audio thread once a frame.
struct AudioFrame {
  struct Voice {
    const void* key;  // the AudioSource, to keep its play position across frames
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;  // false and not paused: stopped (starts over next time)
    bool paused = false;
    bool loop = false;
    float volume = 1, pitch = 1;
  };
  std::vector<Voice> voices;
  bool paused = false;  // the global pause
  float masterVolume = 1;
  float engineVolume = 0;  // 0: no engine (its revolutions come through the engine feed)
  EngineCharacter engineCharacter = EngineCharacter::Four;
  float squeal = 0;  // 0..1
};

class AudioDevice {
 public:
  AudioDevice(Log& log, std::filesystem::path assetsDir);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }
  // Gathers this frame's sound from the runtime and hands it to the audio thread.
  void update(Runtime& runtime);

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);
  std::shared_ptr<const AudioClip> clip(const std::string& name, const std::string& objectPath);
  EngineCharacter engineCharacter(const CarController& car);

  Log& log_;
  std::filesystem::path assetsDir_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  // The built-in music, made on its own thread from the moment the device opens; it plays from
  // its start once made (the audio thread never waits for it).
  std::future<std::vector<float>> music_;
  std::set<std::string> reported_;
  // The player car whose engine steps were last handed over, and how many of them.
  const void* tracedCar_ = nullptr;
  long long tracedSteps_ = 0;
  EngineFeed engineFeed_;  // lock-free: physics steps in from the game, out to the audio thread

  // Owned by the audio thread (under the device lock when touched from the game).
  AudioFrame frame_;
  std::map<const void*, double> positions_;  // frames into each voice's clip
  EngineNote engine_;
  SquealVoice squeal_;
  float engineLevel_ = 0;  // smoothed, so the engine fades in and out
};

}  // namespace qb
