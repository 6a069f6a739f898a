#pragma once

// The game's own sounds, made in code: the looping music track and tyre squeal (the engine note
// is in engine_voice.hpp). Pure sample generation (no device), so tests can listen.

#include <cstdint>
#include <vector>

namespace qb {

// The music: a four-chord loop with bass, pad, arpeggio and drums. Interleaved stereo floats at
// `sampleRate`; the end joins the start without a click, so it loops seamlessly.
std::vector<float> synthMusicLoop(int sampleRate);

// Tyre squeal: a wavering tone near 1 kHz mixed with band-limited noise. Mono samples; `level`
// 0..1 from how hard the tyres slide.
class SquealVoice {
 public:
  explicit SquealVoice(int sampleRate) : rate_(static_cast<float>(sampleRate)) {}
  float next(float level);

 private:
  float rate_;
  float phase_ = 0, wobble_ = 0, band_ = 0, band2_ = 0, smooth_ = 0;
  std::uint32_t noise_ = 777;
};

}  // namespace qb
