// Camera maths: the view and projection matrices, the chase camera behind the car and the orbit
// camera around it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/desktop/cameras.hpp"
#include "platform/desktop/mat4.hpp"

namespace qb {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(Matrices, LookAtPutsTheTargetStraightAheadDownMinusZ) {
  struct Case {
    Vec3 eye, target;
  } cases[] = {{{0, 0, 0}, {0, 0, 5}}, {{3, 2, -4}, {0, 0, 0}}, {{10, 50, 10}, {10, 0, 11}}};
  for (const auto& c : cases) {
    const Mat4 v = Mat4::lookAt(c.eye, c.target, {0, 1, 0});
    const float d = distance(c.eye, c.target);
    expectNear(v.transformPoint(c.target), {0, 0, -d}, 1e-4f, "target");
    expectNear(v.transformPoint(c.eye), {0, 0, 0}, 1e-4f, "eye");
  }
}

TEST(Matrices, PerspectiveMapsNearAndFarToTheDepthRange) {
  const Mat4 p = Mat4::perspective(60, 16.0f / 9, 0.5f, 200);
  EXPECT_NEAR(p.transformPoint({0, 0, -0.5f}).z, -1, 1e-4f);
  EXPECT_NEAR(p.transformPoint({0, 0, -200}).z, 1, 1e-3f);
  // The top edge of the field of view lands on the top of the screen.
  const float y = std::tan(30 * std::numbers::pi_v<float> / 180) * 10;
  EXPECT_NEAR(p.transformPoint({0, y, -10}).y, 1, 1e-4f);
}

TEST(Matrices, InverseUndoesAPlacement) {
  const Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEulerDegrees({10, 70, -20}), {2, 0.5f, 4});
  const Vec3 p{0.3f, -1.2f, 5};
  expectNear(m.inverseAffine().transformPoint(m.transformPoint(p)), p, 1e-4f, "round trip");
}

TEST(ChaseCamera, SitsBehindTheCarAlongItsFlattenedHeading) {
  ChaseCameraParams p;
  p.distance = 6;
  p.height = 2;
  struct Case {
    const char* what;
    Vec3 carForward;
    Vec3 eye;  // for a car at the origin
  } cases[] = {
      {"heading +z", {0, 0, 1}, {0, 2, -6}},
      {"heading +x", {1, 0, 0}, {-6, 2, 0}},
      {"nose up on a ramp", Vec3{0, 0.5f, 1}.normalized(), {0, 2, -6}},
      {"pointing straight up", {0, 1, 0}, {0, 2, -6}},  // no heading: keeps a default
  };
  for (const auto& c : cases)
    expectNear(chaseEye({0, 0, 0}, c.carForward, p), c.eye, 1e-4f, c.what);
}

TEST(ChaseCamera, FollowsSmoothlyAndJumpsAfterAReset) {
  ChaseCameraParams p;
  ChaseCamera cam(p);
  const CameraView first = cam.update({0, 0, 0}, {0, 0, 1}, 1.0f / 30);
  expectNear(first.eye, chaseEye({0, 0, 0}, {0, 0, 1}, p), 1e-4f, "first frame is in place");

  // The car moves 1 m: the camera moves towards its new place without passing it.
  const Vec3 wanted = chaseEye({0, 0, 1}, {0, 0, 1}, p);
  const CameraView next = cam.update({0, 0, 1}, {0, 0, 1}, 1.0f / 30);
  EXPECT_GT(next.eye.z, first.eye.z);
  EXPECT_LT(next.eye.z, wanted.z);

  // Teleported far away: no flight across the map.
  const CameraView jumped = cam.update({500, 0, 0}, {0, 0, 1}, 1.0f / 30);
  expectNear(jumped.eye, chaseEye({500, 0, 0}, {0, 0, 1}, p), 1e-3f, "after a reset");
}

TEST(OrbitCamera, CirclesTheCarAtItsRadiusAndHeight) {
  OrbitCameraParams p;
  p.radius = 5;
  p.height = 2;
  const Vec3 centre{10, 0, -3};
  for (float a : {0.0f, 1.0f, 2.5f, -2.0f}) {
    const Vec3 e = orbitEye(centre, a, p);
    EXPECT_NEAR(std::hypot(e.x - centre.x, e.z - centre.z), 5, 1e-4f);
    EXPECT_NEAR(e.y, 2, 1e-4f);
  }
  OrbitCamera cam(p);
  const float before = cam.angle();
  cam.update(centre, 0, 90);  // a drag turns it by hand
  EXPECT_NEAR(std::remainder(cam.angle() - before, 2 * std::numbers::pi_v<float>),
              std::numbers::pi_v<float> / 2, 1e-4f);
  EXPECT_EQ(cam.update(centre, 0, 0).target.x, centre.x);
}

TEST(SceneCamera, LooksAlongItsObjectsForwardAxis) {
  const CameraView v = viewFromPlacement({1, 2, 3}, Quat::fromEulerDegrees({0, 90, 0}));
  expectNear(v.target - v.eye, Quat::fromEulerDegrees({0, 90, 0}).rotate({0, 0, 1}), 1e-5f,
             "forward");
}

}  // namespace
}  // namespace qb
