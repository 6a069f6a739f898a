/*
 * Creates the runtime's audio mixer on first request, ties its paused flag to the pause service,
 * and lists the sound component's fields and operations in the component registry.
 */
#include "platform/audio/audio.hpp"

#include "platform/engine/component_registry.hpp"
#include "platform/engine/pause.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

AudioMixer& audioMixer(Runtime& runtime) {
  if (auto* m = runtime.services().find<AudioMixer>()) return *m;
  // The pause service is provided first, so it outlives the mixer its listener writes to.
  PauseService& pause = pauseService(runtime);
  AudioMixer& mixer = runtime.services().provide(std::make_unique<AudioMixer>());
  // The listener keeps a reference to the mixer, so the mixer must stay at one address for as long
  // as the pause service can notify.
  pause.addListener([&mixer](const PauseService& p) { mixer.paused = p.audioPaused(); });
  return mixer;
}

void registerAudioComponents(ComponentRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .op("play", &AudioSource::play)
      .op("pause", &AudioSource::pause)
      .op("stop", &AudioSource::stop);
}

}  // namespace qb
