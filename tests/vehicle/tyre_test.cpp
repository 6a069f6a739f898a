#include "platform/vehicle/physics/tyre.hpp"

#include <gtest/gtest.h>

namespace qb {
namespace {

const TyreParams kTyre{1.0f, 1.45f, 0.11f};
const TyreLoadModel kLoad{0.1f, 3000.0f};

TEST(Tyre, ForcePeaksAtPeakSlipAndFallsAfter) {
  auto f = [](float s) { return tyre::force(kTyre, kLoad, 3000.0f, {s, 0}).longitudinal; };
  auto side = [](float s) { return tyre::force(kTyre, kLoad, 3000.0f, {0, s}).lateral; };
  EXPECT_NEAR(side(0.11f), 3000.0f, 1.0f);                        // mu * Fz at the reference load
  EXPECT_NEAR(f(0.11f), 3000.0f * kTyre.longitudinalGrip, 1.0f);  // a little more along the wheel
  EXPECT_LT(f(0.05f), f(0.11f));
  EXPECT_LT(f(0.5f), f(0.11f));
  EXPECT_GT(f(0.5f), 0.5f * f(0.11f));  // keeps most grip in a slide
}

TEST(Tyre, CombinedSlipStaysInsideTheFrictionCircle) {
  TyreForce f = tyre::force(kTyre, kLoad, 3000.0f, {0.3f, -0.3f});
  EXPECT_LE(std::hypot(f.longitudinal, f.lateral), 3000.0f * kTyre.longitudinalGrip * 1.001f);
  EXPECT_GT(f.longitudinal, 0.0f);
  EXPECT_LT(f.lateral, 0.0f);  // a contact sliding left is pushed right: sy = -vy/d
}

TEST(Tyre, GripPerNewtonFallsWithLoad) {
  float light = tyre::force(kTyre, kLoad, 1500.0f, {0.11f, 0}).longitudinal / 1500.0f;
  float heavy = tyre::force(kTyre, kLoad, 6000.0f, {0.11f, 0}).longitudinal / 6000.0f;
  EXPECT_GT(light, heavy);
  EXPECT_EQ(tyre::force(kTyre, kLoad, 0.0f, {0.2f, 0.1f}).longitudinal, 0.0f);
}

TEST(Tyre, SlipIsMeasuredAgainstAMinimumSpeed) {
  TyreSlip s = tyre::slip(0.0f, 0.0f, 10.0f, 0.3f);
  EXPECT_FLOAT_EQ(s.longitudinal, 1.0f);  // 3 m/s of tread over a standstill, over 3 m/s
  EXPECT_FLOAT_EQ(tyre::slip(20.0f, 2.0f, 20.0f / 0.3f, 0.3f).lateral, -0.1f);
}

}  // namespace
}  // namespace qb
