/*
 * Gathers sound on the game thread and mixes it on SDL's audio thread. Once a frame update()
 * builds an AudioFrame, looking up or decoding clips on the way, and swaps it into frame_ under
 * the device lock. The SDL callback runs mix(), which adds the clips, engine note and squeal of
 * that frame into interleaved stereo floats. Engine revolutions do not travel in the frame: they
 * go through engineFeed_, one entry per physics step.
 */
#include "platform/desktop/audio_device.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/desktop/clip_decoder.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/engine_sound.hpp"
#include "platform/vehicle/control/player_cars.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

namespace qb {

namespace {
constexpr const char* kMusicClip = "music";  // the built-in track
constexpr float kSquealStart = 3.0f;         // m/s of tread slide before the tyres are heard
constexpr float kSquealFull = 10.0f;         // m/s at full squeal

}  // namespace

AudioDevice::AudioDevice(Log& log, std::filesystem::path assetsDir)
    : log_(log),
      assetsDir_(std::move(assetsDir)),
      engineFeed_(PhysicsWorld::kDefaultStep, 44100),
      engine_(44100),
      squeal_(44100) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.write(std::string("desktop: no audio (") + SDL_GetError() + "); playing silently");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  // Only the sample rate may differ from the request, so mix() can rely on two float channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    log_.write(std::string("desktop: no audio device (") + SDL_GetError() + "); playing silently");
    return;
  }
  // SDL opens a device paused, so the callback cannot run yet and the voices can be replaced
  // without the lock. Unpausing must stay last.
  rate_ = have.freq;
  engine_ = EngineNote(rate_);
  engineFeed_.setSampleRate(rate_);
  squeal_ = SquealVoice(rate_);
  music_ = std::async(std::launch::async, synthMusicLoop, rate_);
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  // Once this returns the callback no longer runs, so the members it reads can be destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> AudioDevice::clip(const std::string& name,
                                                   const std::string& objectPath) {
  // A failed decode is cached as null, so the file is not tried again every frame; each further
  // object that wants it is logged once.
  if (auto it = clips_.find(name); it != clips_.end()) {
    if (!it->second && reported_.insert(name + "\n" + objectPath).second)
      log_.write("desktop: sound " + name + " for " + objectPath + " cannot be played; silent");
    return it->second;
  }
  std::shared_ptr<const AudioClip> c;
  if (name == kMusicClip) {
    // Silent until made; asked again next frame.
    if (!music_.valid() || music_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return nullptr;
    auto music = std::make_shared<AudioClip>();
    // get() empties the future, so the result has to be cached below: a second call would find
    // music_ invalid and return null.
    music->samples = music_.get();
    c = music;
  } else {
    std::string error;
    c = decodeClip(assetsDir_ / name, rate_, error);
    if (!c) {
      reported_.insert(name + "\n" + objectPath);
      log_.write("desktop: sound " + (assetsDir_ / name).string() + " for " + objectPath + ": " +
                 error + "; silent");
    }
  }
  clips_[name] = c;
  return c;
}

EngineCharacter AudioDevice::engineCharacter(const CarController& car) {
  const std::string name = engineVoiceOf(car);
  if (auto c = engineCharacterNamed(name)) return *c;
  // This is asked every frame, so the set keeps an unknown voice name from filling the log.
  if (reported_.insert("engine\n" + name).second)
    log_.write("desktop: engine voice " + name + " of " + car.object().path() +
               " is not four, six, v8 or sport; a four plays");
  return EngineCharacter::Four;
}

void AudioDevice::update(Runtime& runtime) {
  if (!device_) return;
  AudioFrame f;
  const AudioMixer& mixer = audioMixer(runtime);
  f.paused = mixer.paused;
  f.masterVolume = mixer.masterVolume;
  for (AudioSource* src : runtime.live<AudioSource>()) {
    if (src->clip.empty()) continue;
    AudioFrame::Voice v;
    v.key = src;
    v.playing = src->isPlaying();
    v.paused = src->isPaused();
    // Looked up only while playing, so a file is first decoded when it is first played. A paused
    // voice may have no clip; its paused flag is what keeps its position in mix().
    if (v.playing) v.clip = clip(src->clip, src->object().path());
    v.loop = src->loop;
    v.volume = src->volume;
    v.pitch = src->pitch;
    f.voices.push_back(std::move(v));
  }
  // The player car's engine and tyres, while the game runs.
  if (auto* car = playerCarController(runtime); car && car->live() && car->physics()) {
    const CarPhysics& p = *car->physics();
    // Every physics step's revolutions since the last frame, for the audio thread to play at the
    // physics rate.
    const EngineTrace& trace = car->engineTrace();
    // For another car, or a trace that has started over, only the latest step is handed over
    // instead of the backlog: with a count of 500 it begins at step 499, with 0 it pushes nothing.
    if (car != tracedCar_ || tracedSteps_ > trace.count()) {
      tracedCar_ = car;
      tracedSteps_ = std::max(trace.count() - 1, 0LL);
    }
    // Steps the trace has already dropped are skipped: with 100 handed over, the oldest kept at
    // 160 and a count of 200, steps 160 to 199 are pushed.
    for (long long n = std::max(tracedSteps_, trace.oldestKept()); n < trace.count(); ++n)
      engineFeed_.push({trace.at(n).rpm, std::clamp(trace.at(n).throttle, 0.0f, 1.0f)});
    tracedSteps_ = trace.count();
    f.engineCharacter = engineCharacter(*car);
    if (p.enabled() && runtime.timeScale() > 0) {
      f.engineVolume = 0.3f;
      float slide = 0;
      for (const WheelState& w : p.wheels())
        if (w.grounded) slide = std::max(slide, w.slipSpeed);
      // The worst sliding wheel on the ground decides: 3 m/s or less gives 0, 6.5 gives 0.5, 10 or
      // more gives 1.
      f.squeal = std::clamp((slide - kSquealStart) / (kSquealFull - kSquealStart), 0.0f, 1.0f);
    }
  }
  SDL_LockAudioDevice(device_);
  frame_ = std::move(f);
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioDevice*>(self)->mix(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioDevice::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  // Forget voices that are gone or stopped, so they start over when played again.
  for (auto it = positions_.begin(); it != positions_.end();) {
    auto v = std::find_if(frame_.voices.begin(), frame_.voices.end(),
                          [&](const AudioFrame::Voice& x) { return x.key == it->first; });
    it = (v == frame_.voices.end() || (!v->playing && !v->paused)) ? positions_.erase(it)
                                                                   : std::next(it);
  }
  // The buffer is already silent here. Positions and the engine level stay as they are, so sounds
  // resume where they were.
  if (frame_.paused) return;
  const float master = frame_.masterVolume;
  for (const auto& v : frame_.voices) {
    if (!v.playing || !v.clip || v.clip->frames() == 0) continue;
    // A new key starts at 0, the beginning of the clip.
    double& pos = positions_[v.key];
    const std::size_t n = v.clip->frames();
    // Clip frames to advance per output frame: a pitch of 1.5 reads frames 0, 1, 3, 4.
    const double step = std::clamp(v.pitch, 0.1f, 4.0f);
    const float gain = v.volume * master;
    for (int i = 0; i < frames; ++i) {
      // Checked before each read, so the index stays inside the clip. A finished voice without
      // loop stays at its end and is silent; a looping one keeps its fraction, 1000.5 of 1000
      // frames becoming 0.5.
      if (pos >= static_cast<double>(n)) {
        if (!v.loop) break;
        pos = std::fmod(pos, static_cast<double>(n));
      }
      const auto k = static_cast<std::size_t>(pos);
      out[2 * i] += v.clip->samples[2 * k] * gain;
      out[2 * i + 1] += v.clip->samples[2 * k + 1] * gain;
      pos += step;
    }
  }
  engine_.setCharacter(frame_.engineCharacter);
  const float engineTarget = frame_.engineVolume;
  // The share of the gap closed per sample, giving a time constant of 1/8 s at any sample rate.
  const float fade = 1 - std::exp(-8.0f / static_cast<float>(rate_));
  for (int i = 0; i < frames; ++i) {
    engineLevel_ += (engineTarget - engineLevel_) * fade;
    float s = 0;
    // Taken every sample even when the engine is too quiet to play, so the feed keeps draining.
    const EngineFeed::Value engine = engineFeed_.next();
    if (engineLevel_ > 1e-4f) s += engineLevel_ * engine_.next(engine.rpm, engine.load);
    s += 0.25f * squeal_.next(frame_.squeal);
    s *= master;
    // The clips were added before this loop, so the clamp bounds the whole mix.
    out[2 * i] = std::clamp(out[2 * i] + s, -1.0f, 1.0f);
    out[2 * i + 1] = std::clamp(out[2 * i + 1] + s, -1.0f, 1.0f);
  }
}

}  // namespace qb
