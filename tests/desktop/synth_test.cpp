// The game's own sounds: the music loop is there, loud enough and safe; the squeal is silent
// without a slide (the engine note: engine_voice_test.cpp).

#include "platform/desktop/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qb {
namespace {

constexpr int kRate = 22050;

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Music, IsALoudEnoughStereoLoopWithoutClipping) {
  const auto music = synthMusicLoop(kRate);
  ASSERT_EQ(music.size() % 2, 0u);
  const double seconds = static_cast<double>(music.size() / 2) / kRate;
  EXPECT_GT(seconds, 10);
  EXPECT_LT(seconds, 60);
  EXPECT_GT(rms(music), 0.05);
  for (float v : music) ASSERT_LE(std::fabs(v), 1.0f);
  // Every second of the loop has sound in it: no gaps in the track.
  for (std::size_t start = 0; start + 2 * kRate <= music.size(); start += 2 * kRate)
    EXPECT_GT(rms({music.begin() + static_cast<long>(start),
                   music.begin() + static_cast<long>(start + 2 * kRate)}),
              0.01)
        << "second " << start / (2 * kRate);
}

TEST(TyreSqueal, SilentWithoutASlideAudibleWithOne) {
  SquealVoice quiet(kRate);
  std::vector<float> none, slide;
  for (int i = 0; i < kRate / 2; ++i) none.push_back(quiet.next(0));
  SquealVoice loud(kRate);
  for (int i = 0; i < kRate / 2; ++i) slide.push_back(loud.next(1));
  EXPECT_EQ(rms(none), 0);
  EXPECT_GT(rms(slide), 0.1);
}

}  // namespace
}  // namespace qb
