// Wheel smoke and skid marks.

#include <gtest/gtest.h>

#include "platform/desktop/particles.hpp"
#include "platform/desktop/skid_marks.hpp"

namespace qb {
namespace {

TEST(Smoke, PuffsFollowTheRateAndFadeAway) {
  SmokeParams p;
  p.puffsPerSecond = 30;
  SmokeParticles smoke(p);
  const Color grey{0.6f, 0.6f, 0.6f, 1};
  for (int i = 0; i < 30; ++i) {
    smoke.emit(0, {0, 0, 0}, {0, 0, 10}, grey, 1, 1.0f / 30);
    smoke.update(1.0f / 30);
  }
  EXPECT_NEAR(static_cast<double>(smoke.puffs().size()), 30, 1);
  for (const auto& puff : smoke.puffs()) {
    EXPECT_GT(puff.position.y, 0);    // rising
    EXPECT_EQ(puff.color.r, grey.r);  // in the car's smoke colour
  }
  // Half the rate at half intensity; nothing at none.
  SmokeParticles half(p);
  for (int i = 0; i < 30; ++i) half.emit(0, {}, {}, grey, 0.5f, 1.0f / 30);
  EXPECT_NEAR(static_cast<double>(half.puffs().size()), 15, 1);
  SmokeParticles none(p);
  none.emit(0, {}, {}, grey, 0, 1);
  EXPECT_TRUE(none.puffs().empty());
  // Every puff is gone after its longest life.
  for (int i = 0; i < 120; ++i) smoke.update(1.0f / 30);
  EXPECT_TRUE(smoke.puffs().empty());
}

TEST(SkidMarks, AStripRunsWhileSlidingAndBreaksWhenGripReturns) {
  SkidMarks marks(100, 0.2f);
  const Vec3 right{1, 0, 0};
  for (int i = 0; i <= 5; ++i) marks.track(0, true, {0, 0, i * 0.5f}, right, 0.25f, 0.5f);
  EXPECT_EQ(marks.segments().size(), 5u);
  // Joined end to start.
  EXPECT_EQ(marks.segments()[1].a0, marks.segments()[0].b0);
  EXPECT_NEAR(distance(marks.segments()[0].a0, marks.segments()[0].a1), 0.25f, 1e-5f);

  marks.track(0, false, {0, 0, 3}, right, 0.25f, 0.5f);
  marks.track(0, true, {0, 0, 4}, right, 0.25f, 0.5f);  // starts a new strip: no segment yet
  EXPECT_EQ(marks.segments().size(), 5u);
  marks.track(0, true, {0, 0, 4.5f}, right, 0.25f, 0.5f);
  EXPECT_EQ(marks.segments().size(), 6u);
  EXPECT_NEAR(marks.segments().back().a0.z, 4, 1e-5f);

  // Steps shorter than the minimum wait; a jump (reset) starts over.
  marks.track(0, true, {0, 0, 4.6f}, right, 0.25f, 0.5f);
  marks.track(0, true, {0, 0, 40}, right, 0.25f, 0.5f);
  EXPECT_EQ(marks.segments().size(), 6u);
}

TEST(SkidMarks, TheOldestMarksMakeRoomForNewOnes) {
  SkidMarks marks(10, 0.1f);
  for (int i = 0; i < 50; ++i) marks.track(3, true, {0, 0, i * 0.5f}, {1, 0, 0}, 0.2f, 0.5f);
  ASSERT_EQ(marks.segments().size(), 10u);
  float newest = 0;
  for (const auto& s : marks.segments()) newest = std::max(newest, s.b0.z);
  EXPECT_NEAR(newest, 49 * 0.5f, 1e-4f);
}

}  // namespace
}  // namespace qb
