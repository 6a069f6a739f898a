#include "platform/desktop/engine_voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// How one character sounds.
struct Shape {
  int cylinders;      // firings per engine cycle
  float width;        // share of a firing interval the pressure pulse lasts
  float uneven;       // pulse-to-pulse level difference (firing order, exhaust layout)
  float revRumble;    // once-per-revolution component
  float cycleRumble;  // once-per-cycle component
  float drive;        // saturation: 0 clean, higher buzzier
  float cutoff;       // Hz of the low-pass at idle and no throttle
  float cutoffPerHz;  // Hz more per Hz of firing frequency
  float cutoffLoad;   // Hz more at full throttle
  float noise;        // intake and exhaust hiss
  float gain;         // evens out the characters' loudness
};

constexpr Shape kFour{4, 0.32f, 0.06f, 0.22f, 0.08f, 0.0f, 220, 5.0f, 800, 0.06f, 0.80f};
constexpr Shape kSix{6, 0.50f, 0.03f, 0.06f, 0.04f, 0.0f, 260, 3.5f, 650, 0.04f, 0.79f};
constexpr Shape kV8{8, 0.38f, 0.45f, 0.30f, 0.35f, 0.8f, 140, 2.2f, 520, 0.05f, 0.60f};
constexpr Shape kSport{4, 0.16f, 0.04f, 0.08f, 0.04f, 2.2f, 700, 9.0f, 1800, 0.10f, 0.77f};

// Relative pulse levels through a V8's cycle (cross-plane: two firings on one bank in a row).
constexpr float kPattern[8] = {1, -1, -0.4f, 1, -1, 0.4f, 1, -1};

const Shape& shapeOf(EngineCharacter c) {
  switch (c) {
    case EngineCharacter::Six:
      return kSix;
    case EngineCharacter::V8:
      return kV8;
    case EngineCharacter::Sport:
      return kSport;
    case EngineCharacter::Four:
      break;
  }
  return kFour;
}

float noise(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace

std::optional<EngineCharacter> engineCharacterNamed(std::string_view name) {
  if (name == "four") return EngineCharacter::Four;
  if (name == "six") return EngineCharacter::Six;
  if (name == "v8") return EngineCharacter::V8;
  if (name == "sport") return EngineCharacter::Sport;
  return std::nullopt;
}

EngineNote::EngineNote(int sampleRate, EngineCharacter character)
    : rate_(static_cast<float>(std::max(sampleRate, 1000))),
      character_(character),
      dcPole_(std::exp(-kTau * 12.0f / rate_)),
      glide_(1 - std::exp(-1.0f / (0.012f * rate_))) {}

float EngineNote::next(float rpm, float load) {
  const Shape& s = shapeOf(character_);
  // The throttle and the level glide over a few milliseconds: a step in either would click.
  load_ += (std::clamp(load, 0.0f, 1.0f) - load_) * glide_;
  load = load_;
  level_ += (s.gain * (0.45f + 0.55f * load) - level_) * glide_;
  const float cycleHz = std::clamp(rpm, 300.0f, 12000.0f) / 120.0f;  // two revolutions a cycle
  cycle_ += cycleHz / rate_;
  cycle_ -= std::floor(cycle_);
  const auto phase = static_cast<float>(cycle_);

  // A half-sine pressure pulse per firing: it starts and ends at zero, so the levels may change
  // between firings without a step.
  const float firings = phase * static_cast<float>(s.cylinders);
  const int firing = std::min(static_cast<int>(firings), s.cylinders - 1);
  const float within = firings - static_cast<float>(firing);
  float pulse = within < s.width ? std::sin(std::numbers::pi_v<float> * within / s.width) : 0.0f;
  pulse *= 1 + s.uneven * kPattern[firing % 8];
  pulse -= s.width * 2 / std::numbers::pi_v<float>;  // about its mean, so the mix sits on zero
  const float turn = kTau * phase;
  float raw = pulse + s.revRumble * std::sin(2 * turn) + s.cycleRumble * std::sin(turn + 0.7f);
  raw += noise(noise_) * s.noise * (0.5f + load);
  if (s.drive > 0) raw = std::tanh(s.drive * raw) / std::tanh(s.drive);

  // Two one-pole low-passes; the cut-off opens with the firing frequency and the throttle.
  const float firingHz = cycleHz * static_cast<float>(s.cylinders);
  const float cutoff =
      std::clamp(s.cutoff + s.cutoffPerHz * firingHz + s.cutoffLoad * load, 60.0f, 8000.0f);
  const float a = 1 - std::exp(-kTau * cutoff / rate_);
  low_ += a * (raw - low_);
  low2_ += a * (low_ - low2_);
  // A DC blocker (about 12 Hz) keeps the note centred whatever the pulse shape.
  dcOut_ = low2_ - dcIn_ + dcPole_ * dcOut_;
  dcIn_ = low2_;
  return level_ * dcOut_;
}

EngineFeed::EngineFeed(float stepSeconds, int sampleRate) : stepSeconds_(stepSeconds) {
  setSampleRate(sampleRate);
}

void EngineFeed::setSampleRate(int sampleRate) {
  stepsPerSample_ = 1.0f / (stepSeconds_ * static_cast<float>(std::max(sampleRate, 1)));
}

void EngineFeed::push(Value value) {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return;
  ring_[head % kCapacity] = value;
  head_.store(head + 1, std::memory_order_release);
}

int EngineFeed::queued() const {
  return static_cast<int>(head_.load(std::memory_order_acquire) -
                          tail_.load(std::memory_order_acquire));
}

EngineFeed::Value EngineFeed::next() {
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  auto waiting = static_cast<int>(head - tail);
  if (!started_) {
    if (waiting == 0) return to_;
    from_ = to_ = ring_[tail % kCapacity];
    ++tail;
    --waiting;
    progress_ = 1;
    started_ = true;
  }
  // After a stall (a long frame, a pause of the audio) catch up at once rather than lag.
  if (waiting > 3 * kLead) {
    tail += static_cast<std::uint32_t>(waiting - kLead);
    waiting = kLead;
  }
  // Play a little faster while more than the lead waits, slower while less does: on average one
  // step per step time, the lead kept in hand.
  const float pace = std::clamp(
      1.0f + static_cast<float>(waiting - kLead) / static_cast<float>(2 * kLead), 0.5f, 2.0f);
  progress_ += stepsPerSample_ * pace;
  while (progress_ >= 1 && waiting > 0) {
    from_ = to_;
    to_ = ring_[tail % kCapacity];
    ++tail;
    --waiting;
    progress_ -= 1;
  }
  progress_ = std::min(progress_, 1.0f);  // nothing new: hold the last value
  tail_.store(tail, std::memory_order_release);
  return {from_.rpm + (to_.rpm - from_.rpm) * progress_,
          from_.load + (to_.load - from_.load) * progress_};
}

}  // namespace qb
