// Shadow cascades: the split distances, and each cascade's light volume covering its slice of
// the camera's view.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/desktop/shadow_map.hpp"

namespace qb {
namespace {

// Checks the cascades by their results: the split distances must rise to the shadow distance, and
// each light matrix must hold its whole slice of the view. The coverage test rebuilds the slices
// from the camera alone, then passes their corners through the matrices that fitCascades returned.
// Zero distance or zero cascades must give a count of 0.
TEST(ShadowCascades, SplitsGrowAndEndAtTheShadowDistance) {
  for (int count : {1, 2, 3, 4}) {
    const auto s = cascadeSplits(count, 0.1f, 80);
    EXPECT_FLOAT_EQ(s[static_cast<std::size_t>(count - 1)], 80) << count;
    for (int i = 1; i < count; ++i)
      EXPECT_LT(s[static_cast<std::size_t>(i - 1)], s[static_cast<std::size_t>(i)]) << count;
  }
}

TEST(ShadowCascades, EachCascadeSeesTheWholeSliceOfTheView) {
  struct Case {
    Vec3 eye, target, sun;
    int count;
  } cases[] = {
      {{0, 2, -6}, {0, 1, 0}, {0.3f, 0.8f, -0.4f}, 2},
      {{30, 5, 30}, {0, 0, 0}, {0, 1, 0}, 4},
      {{-5, 1.5f, 8}, {-5, 1, 20}, {-0.6f, 0.3f, 0.2f}, 3},
  };
  for (const auto& c : cases) {
    CameraView v;
    v.eye = c.eye;
    v.target = c.target;
    v.fieldOfView = 60;
    const float aspect = 16.0f / 9;
    const Cascades cs = fitCascades(v, aspect, c.sun, c.count, 60, 1024);
    ASSERT_EQ(cs.count, c.count);
    // The corners of each slice, built from the view's own axes.
    const Vec3 f = (v.target - v.eye).normalized();
    // Needs a view that is not vertical, or the cross product has no length to normalize.
    const Vec3 r = cross(f, {0, 1, 0}).normalized();
    const Vec3 u = cross(r, f);
    // Half of the 60 degree vertical field: ty is about 0.577 and tx about 1.026 per unit of
    // distance.
    const float ty = std::tan(30 * std::numbers::pi_v<float> / 180), tx = ty * aspect;
    float start = v.nearPlane;
    for (int i = 0; i < cs.count; ++i) {
      const float end = cs.end[static_cast<std::size_t>(i)];
      for (float d : {start, end})
        for (float sx : {-1.f, 1.f})
          for (float sy : {-1.f, 1.f}) {
            const Vec3 corner = v.eye + f * d + r * (sx * tx * d) + u * (sy * ty * d);
            const Vec3 q = cs.lightViewProj[static_cast<std::size_t>(i)].transformPoint(corner);
            // Inside means -1 to 1 on all three axes, depth included; the extra 0.0001 allows for
            // rounding.
            EXPECT_LE(std::fabs(q.x), 1.0001f) << "cascade " << i;
            EXPECT_LE(std::fabs(q.y), 1.0001f) << "cascade " << i;
            EXPECT_LE(std::fabs(q.z), 1.0001f) << "cascade " << i;
          }
      // The next slice begins where this one ends, so no depth between the cascades goes
      // unchecked.
      start = end;
    }
  }
}

TEST(ShadowCascades, NoDistanceOrNoCascadesMeansNoShadows) {
  CameraView v;
  EXPECT_EQ(fitCascades(v, 1.5f, {0, 1, 0}, 2, 0, 1024).count, 0);
  EXPECT_EQ(fitCascades(v, 1.5f, {0, 1, 0}, 0, 50, 1024).count, 0);
}

}  // namespace
}  // namespace qb
