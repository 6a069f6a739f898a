#pragma once

// The engine note of a car, made in code, and the hand-over of the car's revolutions from the
// game thread to the audio thread at the physics rate. Pure sample generation (no device), so
// tests can listen.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qb {

// The sound an engine makes, by its build.
enum class EngineCharacter {
  Four,   // a small four: thin and even
  Six,    // an in-line six: smooth and warm
  V8,     // a big V8: low, with the uneven burble of its firing order
  Sport,  // a high-revving sports four: bright and buzzy
};

// "four", "six", "v8", "sport"; nothing for another name.
std::optional<EngineCharacter> engineCharacterNamed(std::string_view name);

// One engine's note: pulses at the firing frequency (cylinders/2 per revolution), locked to the
// engine cycle (two revolutions) so uneven firing gives the cycle's own harmonics, through a
// low-pass that opens with revolutions and throttle. Mono samples, RMS about 0.3 at full
// throttle, peaks under 1.
class EngineNote {
 public:
  explicit EngineNote(int sampleRate, EngineCharacter character = EngineCharacter::Four);
  // A new character keeps the phase and the filters, so the change does not click.
  void setCharacter(EngineCharacter character) { character_ = character; }
  EngineCharacter character() const { return character_; }
  // `rpm` rev/min; `load` 0..1 (throttle) makes the note harsher and louder.
  float next(float rpm, float load);

 private:
  float rate_;
  EngineCharacter character_;
  float dcPole_, glide_;  // per-sample filter coefficients
  double cycle_ = 0;      // 0..1 through the engine cycle
  float low_ = 0, low2_ = 0, dcIn_ = 0, dcOut_ = 0;
  float load_ = 0, level_ = 0;  // glided throttle and output level
  std::uint32_t noise_ = 22222;
};

// The car's revolutions and throttle after each physics step, handed from the game thread (which
// pushes the steps of each frame) to the audio thread (which plays them back one step per step
// time, blending between neighbours, a few steps behind so a late frame does not starve it).
// Single producer, single consumer, lock-free.
class EngineFeed {
 public:
  struct Value {
    float rpm = 0, load = 0;
  };
  // `stepSeconds`: the physics step; `sampleRate`: the audio thread's samples per second.
  EngineFeed(float stepSeconds, int sampleRate);
  void setSampleRate(int sampleRate);

  // Game thread: the values after one physics step. A full queue drops the value.
  void push(Value value);
  // Audio thread: the value for the next sample.
  Value next();
  // Steps waiting to be played (either thread; approximate while the other runs).
  int queued() const;

  static constexpr int kCapacity = 64;
  static constexpr int kLead = 6;  // steps kept in hand (50 ms at 120 Hz)

 private:
  float stepSeconds_;
  float stepsPerSample_;
  std::array<Value, kCapacity> ring_{};
  std::atomic<std::uint32_t> head_{0};  // written by the game thread
  std::atomic<std::uint32_t> tail_{0};  // written by the audio thread
  // Audio thread only.
  Value from_{}, to_{};
  float progress_ = 1;  // 0..1 from `from_` to `to_`
  bool started_ = false;
};

}  // namespace qb
