/*
 * Makes its sound by arithmetic alone: a music loop rendered in one go into interleaved stereo,
 * and a squeal computed one sample per call. The loop is a plain sum of pads, bass, drums and
 * plucks, scaled once at the end; tails that run past the end are added to the start, so it
 * repeats without a gap. The noise seed is fixed, so a given rate yields the same loop. The squeal
 * keeps its phases and filters between calls.
 */
#include "platform/desktop/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Twelve notes double the pitch: 69 is 440 Hz, 57 is 220 and 45 is 110.
float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Advances the caller's state, wrapping at 32 bits, and maps the upper 24 bits to -1 up to just
// below 1. The low bits of such a generator repeat too soon to use.
float noise(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Adds one note into the loop, wrapping its tail past the end onto the start.
void addNote(std::vector<float>& out, int rate, double start, double length, float hz, float gain,
             float pan, int shape) {
  const std::size_t frames = out.size() / 2;
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  // A pan of 0 gives each side half the gain; 0.4 gives 0.3 left and 0.7 right.
  const float l = gain * (1 - pan) * 0.5f, r = gain * (1 + pan) * 0.5f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float x = kTau * hz * t;
    float s = 0;
    float env = 0;
    switch (shape) {
      case 0:  // soft pad: slow attack, long release
        env = std::min(t / 0.25f, 1.0f) *
              std::min(1.0f, static_cast<float>(count - i) / (0.3f * rate));
        s = std::sin(x) + 0.3f * std::sin(2.01f * x) + 0.15f * std::sin(3.0f * x);
        break;
      case 1:  // bass: quick attack, gentle decay
        env = std::min(t / 0.01f, 1.0f) * std::exp(-t * 3.0f);
        s = std::sin(x) + 0.5f * std::sin(2 * x) * std::exp(-t * 8.0f);
        break;
      case 2:  // pluck
        env = std::min(t / 0.004f, 1.0f) * std::exp(-t * 7.0f);
        s = std::sin(x + 0.8f * std::sin(2 * x) * std::exp(-t * 10.0f));
        break;
    }
    const std::size_t f = (first + i) % frames;
    out[2 * f] += s * env * l;
    out[2 * f + 1] += s * env * r;
  }
}

void addDrum(std::vector<float>& out, int rate, double start, bool kick, std::uint32_t& seed) {
  const std::size_t frames = out.size() / 2;
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>((kick ? 0.35 : 0.06) * rate);
  float phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float s;
    if (kick) {
      // The pitch drops from 155 Hz towards 45, so the phase is summed step by step; multiplying
      // the current pitch by t would bend it wrongly.
      phase += kTau * (45.0f + 110.0f * std::exp(-t * 30.0f)) / static_cast<float>(rate);
      s = 0.9f * std::sin(phase) * std::exp(-t * 9.0f);
    } else {
      s = 0.12f * noise(seed) * std::exp(-t * 60.0f);
    }
    const std::size_t f = (first + i) % frames;
    out[2 * f] += s;
    out[2 * f + 1] += s;
  }
}

}  // namespace

std::vector<float> synthMusicLoop(int rate) {
  constexpr double kBeat = 60.0 / 96.0;  // 96 beats a minute
  constexpr int kBars = 8;               // two rounds of the four chords, the second busier
  // 32 beats of 0.625 s make 20 s.
  const double length = kBars * 4 * kBeat;
  std::vector<float> out(static_cast<std::size_t>(length * rate) * 2, 0.0f);

  // A minor, F major, C major, G major: root notes and chord tones (MIDI).
  const int roots[4] = {45, 41, 48, 43};
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  std::uint32_t seed = 99;
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = bar % 4;
    const double t0 = bar * 4 * kBeat;
    for (int n : chords[c]) addNote(out, rate, t0, 4 * kBeat, midiHz(n), 0.05f, 0, 0);
    for (int b = 0; b < 4; ++b) {
      // The bass plays an octave below the root and jumps up to it on the fourth beat: 55 Hz, then
      // 110 for A.
      addNote(out, rate, t0 + b * kBeat, kBeat * 0.9, midiHz(roots[c] - 12 + (b == 3 ? 12 : 0)),
              0.22f, 0, 1);
      addDrum(out, rate, t0 + b * kBeat, b % 2 == 0, seed);
      addDrum(out, rate, t0 + (b + 0.5) * kBeat, false, seed);
    }
    // The arpeggio enters in the second round.
    if (bar >= 4) {
      for (int s = 0; s < 8; ++s) {
        // Over A minor this runs 57, 60, 64, 69, 72, 76, 57, 60.
        const int note = chords[c][s % 3] + (s >= 3 && s < 6 ? 12 : 0);
        addNote(out, rate, t0 + s * kBeat * 0.5, kBeat * 0.5, midiHz(note), 0.07f,
                s % 2 ? 0.4f : -0.4f, 2);
      }
    }
  }
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // A silent loop is left alone rather than divided by 0; otherwise the loudest sample ends at
  // 0.8.
  if (peak > 0)
    for (float& s : out) s *= 0.8f / peak;
  return out;
}

float SquealVoice::next(float level) {
  // The level follows its target with a time constant of 1/30 s, so sudden changes do not click.
  smooth_ += (std::clamp(level, 0.0f, 1.0f) - smooth_) * (1 - std::exp(-30.0f / rate_));
  if (smooth_ < 1e-4f) return 0;
  wobble_ += 5.5f / rate_;
  // Phases are kept within 0 to 1, or a float would lose precision as they grew.
  wobble_ -= std::floor(wobble_);
  // The pitch stays between 830 and 1320 Hz, rising with the level.
  const float hz = 950.0f + 120.0f * std::sin(kTau * wobble_) + 250.0f * smooth_;
  phase_ += hz / rate_;
  phase_ -= std::floor(phase_);
  const float tone = std::sin(kTau * phase_) + 0.3f * std::sin(2 * kTau * phase_);
  // Noise through a crude band-pass (difference of two low-passes).
  const float n = noise(noise_);
  band_ += 0.35f * (n - band_);
  band2_ += 0.08f * (band_ - band2_);
  return smooth_ * (0.55f * tone + 0.9f * (band_ - band2_));
}

}  // namespace qb
