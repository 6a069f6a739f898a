// The engine note, listened to offline: its pitch follows the revolutions, the characters sound
// different, a change of revolutions does not click; and the physics steps reach the audio
// thread at their own pace.

#include "platform/desktop/engine_voice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace qb {
namespace {

constexpr int kRate = 22050;
constexpr EngineCharacter kAll[] = {EngineCharacter::Four, EngineCharacter::Six,
                                    EngineCharacter::V8, EngineCharacter::Sport};
constexpr int kCylinders[] = {4, 6, 8, 4};

std::vector<float> listen(EngineCharacter c, float rpm, float load, int samples) {
  EngineNote note(kRate, c);
  for (int i = 0; i < kRate / 4; ++i) note.next(rpm, load);  // let the filters settle
  std::vector<float> out(static_cast<std::size_t>(samples));
  for (float& s : out) s = note.next(rpm, load);
  return out;
}

// Energy at one frequency over a Hann window (the Goertzel recurrence).
double energyAt(const std::vector<float>& s, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  const double coeff = 2 * std::cos(w);
  double a = 0, b = 0;
  const auto n = static_cast<double>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    const double x = s[i] * hann + coeff * a - b;
    b = a;
    a = x;
  }
  return a * a + b * b - coeff * a * b;
}

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(EngineNote, PitchFollowsTheRevolutions) {
  // Every component sits on a harmonic of the engine cycle (rpm / 120 Hz): the firing frequency
  // stands far above the spectrum half a cycle harmonic to either side of it.
  for (int v = 0; v < 4; ++v) {
    for (float rpm : {1200.f, 3000.f, 6500.f}) {
      const auto s = listen(kAll[v], rpm, 0.6f, kRate);
      const double cycle = rpm / 120.0, firing = cycle * kCylinders[v];
      const double on = energyAt(s, firing);
      const double off = std::max(energyAt(s, firing - cycle / 2), energyAt(s, firing + cycle / 2));
      EXPECT_GT(on, 50 * off) << "voice " << v << " at " << rpm;
      // The note at the wrong revolutions (10 % off) does not line up with these harmonics.
      EXPECT_GT(on, 10 * energyAt(s, firing * 1.1 + cycle / 2)) << "voice " << v << " at " << rpm;
    }
  }
}

TEST(EngineNote, TheCharactersSoundDifferent) {
  // The spectrum over the first 48 harmonics of the cycle at the same revolutions, as shares.
  std::vector<std::vector<double>> spectra;
  for (EngineCharacter c : kAll) {
    const auto s = listen(c, 3000, 0.6f, kRate);
    EXPECT_GT(rms(s), 0.04) << "audible";
    for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
    std::vector<double> bands;
    double total = 0;
    for (int k = 1; k <= 48; ++k) total += bands.emplace_back(energyAt(s, 25.0 * k));
    for (double& b : bands) b /= total;
    spectra.push_back(bands);
  }
  for (std::size_t i = 0; i < spectra.size(); ++i)
    for (std::size_t j = i + 1; j < spectra.size(); ++j) {
      double apart = 0;
      for (std::size_t k = 0; k < spectra[i].size(); ++k)
        apart += std::fabs(spectra[i][k] - spectra[j][k]);
      EXPECT_GT(apart, 0.4) << "voices " << i << " and " << j;  // 0 alike, 2 nothing shared
    }
  // Loudness stays within a factor of two between characters.
  double quietest = 1e9, loudest = 0;
  for (EngineCharacter c : kAll) {
    const double level = rms(listen(c, 3000, 0.6f, kRate / 2));
    quietest = std::min(quietest, level);
    loudest = std::max(loudest, level);
  }
  EXPECT_LT(loudest, 2 * quietest);
}

TEST(EngineNote, AJumpInRevolutionsOrCharacterDoesNotClick) {
  for (EngineCharacter c : kAll) {
    // The largest sample-to-sample step of the steady note at the top of the change.
    const auto steady = listen(c, 7000, 1, kRate / 4);
    float steadyStep = 0;
    for (std::size_t i = 1; i < steady.size(); ++i)
      steadyStep = std::max(steadyStep, std::fabs(steady[i] - steady[i - 1]));

    EngineNote note(kRate, c);
    float last = 0, largest = 0;
    auto play = [&](float rpm, float load, int samples) {
      for (int i = 0; i < samples; ++i) {
        const float s = note.next(rpm, load);
        largest = std::max(largest, std::fabs(s - last));
        last = s;
      }
    };
    play(1500, 0, kRate / 4);
    largest = 0;               // from the first change on
    play(7000, 1, kRate / 8);  // a blip: idle to full throttle at once
    play(1500, 0, kRate / 8);  // and straight back
    note.setCharacter(c == EngineCharacter::V8 ? EngineCharacter::Four : EngineCharacter::V8);
    play(1500, 0, kRate / 8);
    EXPECT_LT(largest, 1.3f * steadyStep) << static_cast<int>(c);
  }
}

TEST(EngineNote, CharactersByName) {
  EXPECT_EQ(engineCharacterNamed("four"), EngineCharacter::Four);
  EXPECT_EQ(engineCharacterNamed("six"), EngineCharacter::Six);
  EXPECT_EQ(engineCharacterNamed("v8"), EngineCharacter::V8);
  EXPECT_EQ(engineCharacterNamed("sport"), EngineCharacter::Sport);
  EXPECT_EQ(engineCharacterNamed("V12"), std::nullopt);
  EXPECT_EQ(engineCharacterNamed(""), std::nullopt);
}

constexpr float kStep = 1.0f / 120;

TEST(EngineFeed, PlaysTheStepsBackAtTheirOwnPaceAndBlendsBetweenThem) {
  EngineFeed feed(kStep, kRate);
  EXPECT_EQ(feed.next().rpm, 0) << "nothing yet";
  // Two seconds of a rev ramp, 1,000 rpm a second, handed over in frames of four steps with the
  // audio pulled in blocks of 512 samples: the audio hears the ramp, smoothly, a little behind.
  const float perStep = 1000 * kStep;
  int pushed = 0;
  double heard = 0;
  float lastRpm = 0, largestStep = 0;
  std::vector<float> rpmAtBlockEnd;
  double audioSeconds = 0;
  while (pushed < 240) {
    while (pushed * kStep <= audioSeconds + 4 * kStep && pushed < 240) {
      feed.push({1000 + perStep * static_cast<float>(pushed), 1});
      ++pushed;
    }
    for (int i = 0; i < 512; ++i) {
      const EngineFeed::Value v = feed.next();
      if (heard > 0) largestStep = std::max(largestStep, std::fabs(v.rpm - lastRpm));
      lastRpm = v.rpm;
      heard += 1;
    }
    audioSeconds += 512.0 / kRate;
    rpmAtBlockEnd.push_back(lastRpm);
  }
  // Blended: no sample moves more than a step's change spread over a step's samples (with the
  // pace's margin), rather than jumping a frame's worth at once.
  EXPECT_LT(largestStep, 2.0f * perStep / (kStep * kRate));
  for (std::size_t i = 1; i < rpmAtBlockEnd.size(); ++i)
    EXPECT_GE(rpmAtBlockEnd[i], rpmAtBlockEnd[i - 1]) << "the ramp only rises";
  // Behind by about the lead, not by seconds: the time the audio played against the revs heard.
  const float behind = static_cast<float>(audioSeconds) - (lastRpm - 1000) / 1000;
  EXPECT_LT(behind, 0.15f);
  EXPECT_GT(behind, 0.0f);
  EXPECT_LE(feed.queued(), 3 * EngineFeed::kLead);
}

TEST(EngineFeed, HoldsWhenStepsStopAndCatchesUpAfterAStall) {
  EngineFeed feed(kStep, kRate);
  feed.push({2000, 0.5f});
  for (int i = 0; i < kRate; ++i) feed.next();
  EXPECT_FLOAT_EQ(feed.next().rpm, 2000) << "a pause holds the last revolutions";
  // A stall: a second of steps arrives at once; the audio skips to near the newest.
  for (int i = 0; i < 60; ++i) feed.push({3000 + 10.0f * static_cast<float>(i), 1});
  feed.next();
  EXPECT_LE(feed.queued(), EngineFeed::kLead);
  for (int i = 0; i < kRate / 10; ++i) feed.next();
  EXPECT_NEAR(feed.next().rpm, 3590, 1);
  // A full queue drops what does not fit instead of overwriting what is being read.
  EngineFeed full(kStep, kRate);
  for (int i = 0; i < 2 * EngineFeed::kCapacity; ++i) full.push({static_cast<float>(i), 0});
  EXPECT_EQ(full.queued(), EngineFeed::kCapacity);
  EXPECT_LT(full.next().rpm, EngineFeed::kCapacity) << "only the first values";
}

TEST(EngineFeed, OneThreadPushesWhileAnotherPlays) {
  // The hand-over under real threads (the sanitizer build checks it for races).
  EngineFeed feed(kStep, kRate);
  constexpr int kPushes = 2000;
  std::thread game([&] {
    for (int i = 1; i <= kPushes; ++i) {
      while (feed.queued() >= EngineFeed::kCapacity) std::this_thread::yield();
      feed.push({static_cast<float>(i), 1});
    }
  });
  float last = 0;
  bool rising = true;
  for (long i = 0; i < 100'000'000 && last < kPushes; ++i) {
    const float rpm = feed.next().rpm;
    rising = rising && rpm >= last;
    last = rpm;
  }
  game.join();
  EXPECT_TRUE(rising);
  EXPECT_EQ(last, kPushes) << "every value arrives, the last one heard";
}

}  // namespace
}  // namespace qb
