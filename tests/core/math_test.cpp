// The smoothing step the cameras use and the rotation helpers.

#include "platform/core/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace {

// Checks smoothDamp against worked-out numbers for a single step and then over many steps for
// overshoot, and checks that slerp and the Euler conversions agree with each other. The infinite
// limit leaves the speed uncapped, so only the easing itself is measured.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
constexpr float kFrame = 1.0f / 30;

TEST(SmoothDamp, OneStepFollowsTheCriticallyDampedEase) {
  // omega = 2 / 0.3, x = omega / 30, factor = 1 / (1 + x + 0.48 x^2 + 0.235 x^3), worked out
  // independently in double precision.
  Vec3 velocity{};
  const Vec3 p = smoothDamp({10, 0, -10}, {0, 0, 0}, velocity, 0.3f, kNoLimit, kFrame);
  EXPECT_NEAR(p.x, 9.7894876f, 1e-5f);
  EXPECT_NEAR(p.z, -9.7894876f, 1e-5f);
  EXPECT_NEAR(velocity.x, -11.866046f, 1e-4f);
  EXPECT_NEAR(velocity.z, 11.866046f, 1e-4f);
  // The scalar overload must give the same result as one component of the vector form.
  float v = 0;
  EXPECT_NEAR(smoothDamp(10.0f, 0.0f, v, 0.3f, kNoLimit, kFrame), 9.7894876f, 1e-5f);
  EXPECT_NEAR(v, -11.866046f, 1e-4f);
}

TEST(SmoothDamp, ConvergesWithoutOvershootAndStopsOnTheTarget) {
  struct Case {
    Vec3 from, to;
    Vec3 velocity;
  } cases[] = {
      {{0, 0, 0}, {5, 1, -3}, {}},
      {{5, 0, 0}, {0, 0, 0}, {-200, 0, 0}},  // a big push past the target is caught on it
      {{1, 1, 1}, {1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    Vec3 p = c.from, v = c.velocity;
    bool passed = false;
    // 90 frames are 3 s, ten times the smoothing time of 0.3 s.
    for (int i = 0; i < 90; ++i) {
      const Vec3 before = p;
      p = smoothDamp(p, c.to, v, 0.3f, kNoLimit, kFrame);
      // Positive when the step ends beyond the target: going from 5 to -1 with the target at 0
      // gives (-5) * (-1) = 5. The small threshold absorbs rounding.
      if (dot(c.to - before, p - c.to) > 1e-6f) passed = true;
    }
    EXPECT_FALSE(passed);
    EXPECT_LT((p - c.to).length(), 1e-3f);
  }
  // Unchecked, this push would carry the value to about -0.4 in one step; it must land on 0 with
  // its velocity cleared.
  Vec3 v{-200, 0, 0};
  EXPECT_EQ(smoothDamp(Vec3{5, 0, 0}, Vec3{0, 0, 0}, v, 0.3f, kNoLimit, kFrame), (Vec3{0, 0, 0}));
  EXPECT_EQ(v, (Vec3{0, 0, 0}));
}

TEST(Rotations, SlerpTakesTheShortArcAndClampsT) {
  const Quat a = Quat::fromEulerDegrees({0, 10, 0});
  const Quat b = Quat::fromEulerDegrees({0, 350, 0});  // 20 degrees away the short way
  EXPECT_NEAR(slerp(a, b, 0.5f).toEulerDegrees().y, 0, 1e-3f);
  // q and -q are the same rotation, so the sign of the dot product is ignored.
  for (float t : {-1.0f, 0.0f}) EXPECT_NEAR(std::fabs(dot(slerp(a, b, t), a)), 1, 1e-6f);
  for (float t : {1.0f, 2.0f}) EXPECT_NEAR(std::fabs(dot(slerp(a, b, t), b)), 1, 1e-6f);
  const Vec3 e{20, 30, 40};
  const Vec3 back = Quat::fromEulerDegrees(e).toEulerDegrees();
  EXPECT_NEAR(back.x, e.x, 1e-3f);
  EXPECT_NEAR(back.y, e.y, 1e-3f);
  EXPECT_NEAR(back.z, e.z, 1e-3f);
}

}  // namespace
}  // namespace qb
