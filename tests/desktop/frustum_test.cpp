// The cull test of the 3D view and the shadow cascades: a bounding sphere is dropped only when
// no part of it can reach the screen.

#include "platform/desktop/frustum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/desktop/mat4.hpp"

namespace qb {
namespace {

// A camera at the origin looking down -z, 60 degrees tall, 16:9, from 0.1 m to 100 m.
Mat4 cameraViewProj() {
  return Mat4::perspective(60, 16.0f / 9, 0.1f, 100) *
         Mat4::lookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
}

// A shadow cascade's box: 20 m across, 50 m deep, looking straight down from 60 m.
Mat4 cascadeViewProj() {
  return Mat4::orthographic(-10, 10, -10, 10, 10, 60) *
         Mat4::lookAt({0, 60, 0}, {0, 0, 0}, {0, 0, 1});
}

TEST(Frustum, KeepsWhatTouchesTheViewAndDropsWhatLiesOutside) {
  // Half the view width per metre of depth; the side planes lean about 46 degrees out, so a
  // sphere 2 m beyond the edge (measured across the view) is 1.4 m from the plane.
  const float tanX = std::tan(30 * 3.14159265f / 180) * 16 / 9;
  struct Case {
    const char* what;
    bool orthographic;
    BoundingSphere sphere;
    bool kept;
  };
  const Case cases[] = {
      {"straight ahead", false, {{0, 0, -10}, 1}, true},
      {"behind the camera", false, {{0, 0, 10}, 1}, false},
      {"behind but reaching past the eye", false, {{0, 0, 0.5f}, 1}, true},
      {"beyond the far plane", false, {{0, 0, -102}, 1}, false},
      {"across the far plane", false, {{0, 0, -100.5f}, 1}, true},
      {"just outside the left edge", false, {{-tanX * 20 - 2, 0, -20}, 1}, false},
      {"over the left edge", false, {{-tanX * 20 - 0.5f, 0, -20}, 1}, true},
      {"far above the view", false, {{0, 40, -20}, 2}, false},
      {"huge, around the camera", false, {{0, 0, 0}, 500}, true},
      {"inside the cascade", true, {{3, 0, 3}, 1}, true},
      {"beside the cascade", true, {{12, 0, 0}, 1}, false},
      {"over the cascade's side", true, {{10.5f, 0, 0}, 1}, true},
      {"below the cascade's floor", true, {{0, -3, 0}, 2}, false},
      {"above the cascade's top, towards the sun", true, {{0, 55, 0}, 1}, false},
  };
  const Frustum camera = Frustum::fromViewProjection(cameraViewProj());
  const Frustum cascade = Frustum::fromViewProjection(cascadeViewProj());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ((c.orthographic ? cascade : camera).touches(c.sphere), c.kept);
  }
}

// Whatever point of a sphere lands inside clip space, the sphere is kept: nothing that would be
// drawn is ever culled, so nothing pops.
TEST(Frustum, NeverDropsASphereWithAPointOnScreen) {
  for (const Mat4& vp : {cameraViewProj(), cascadeViewProj()}) {
    const Frustum f = Frustum::fromViewProjection(vp);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-120, 120), rad(0.1f, 8), unit(-1, 1);
    int dropped = 0;
    for (int i = 0; i < 4000; ++i) {
      const BoundingSphere s{{pos(rng), pos(rng) * 0.5f, pos(rng)}, rad(rng)};
      if (f.touches(s)) continue;
      ++dropped;
      for (int k = 0; k < 64; ++k) {
        Vec3 d{unit(rng), unit(rng), unit(rng)};
        if (d.length() < 1e-3f) continue;
        const Vec3 p = s.centre + d * (s.radius * std::fabs(unit(rng)) / d.length());
        const float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
        const float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
        const float z = vp.at(2, 0) * p.x + vp.at(2, 1) * p.y + vp.at(2, 2) * p.z + vp.at(2, 3);
        const float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
        const bool inside = std::fabs(x) <= w && std::fabs(y) <= w && std::fabs(z) <= w;
        ASSERT_FALSE(inside) << "dropped a sphere at " << s.centre.x << " " << s.centre.y << " "
                             << s.centre.z << " r " << s.radius;
      }
    }
    EXPECT_GT(dropped, 1000);  // the test saw plenty of culled spheres
  }
}

TEST(Frustum, APlacedSphereHoldsTheRotatedScaledBox) {
  const Vec3 corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                           {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                           {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
  const BoundingSphere local = boundingSphereOf(corners, 8, sizeof(Vec3));
  EXPECT_NEAR(local.radius, std::sqrt(0.75f), 1e-5f);
  const Mat4 parent = Mat4::trs({5, 0, 0}, Quat::fromEulerDegrees({0, 90, 0}), {2, 2, 2});
  const Mat4 model =
      parent * Mat4::trs({1, 2, 3}, Quat::fromEulerDegrees({30, 45, 10}), {1.7f, 0.5f, 4.2f});
  const BoundingSphere placed = placeSphere(model, local);
  for (const Vec3& c : corners) {
    const Vec3 d = model.transformPoint(c) - placed.centre;
    EXPECT_LE(d.length(), placed.radius + 1e-4f);
  }
}

}  // namespace
}  // namespace qb
