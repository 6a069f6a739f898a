// Camera maths: the view and projection matrices, the chase camera behind the car (turning to
// show a slide, kept out of walls) and the orbit camera around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/desktop/cameras.hpp"
#include "platform/desktop/mat4.hpp"
#include "platform/vehicle/physics/physics_world.hpp"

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

// The world is left-handed: looking along +z with +y up, +x is on the right of the screen, so a
// car steered right (towards +x) turns right on screen.
TEST(Matrices, LookAtKeepsTheWorldsRightOnTheRightOfTheScreen) {
  struct Case {
    Vec3 eye, target, right;
  } cases[] = {{{0, 0, 0}, {0, 0, 5}, {1, 0, 0}},
               {{0, 0, 0}, {5, 0, 0}, {0, 0, -1}},
               {{4, 3, -6}, {4, 1, 10}, {1, 0, 0}}};
  for (const auto& c : cases) {
    const Mat4 v = Mat4::lookAt(c.eye, c.target, {0, 1, 0});
    const Vec3 ahead = c.target;
    EXPECT_GT(v.transformPoint(ahead + c.right).x, v.transformPoint(ahead).x + 0.5f);
    EXPECT_GT(v.transformPoint(ahead + Vec3{0, 1, 0}).y, v.transformPoint(ahead).y + 0.5f);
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

TEST(ChaseCamera, SwingsRoundATurnSmoothlyAndJumpsAfterAReset) {
  ChaseCameraParams p;
  ChaseCamera cam(p);
  const CameraView first = cam.update({0, 0, 0}, {0, 0, 1}, 1.0f / 30);
  expectNear(first.eye, chaseEye({0, 0, 0}, {0, 0, 1}, p), 1e-4f, "first frame is in place");

  // The car moves on: the camera keeps its place behind it.
  const CameraView moved = cam.update({0, 0, 1}, {0, 0, 1}, 1.0f / 30);
  expectNear(moved.eye, chaseEye({0, 0, 1}, {0, 0, 1}, p), 1e-4f, "follows the car");

  // The car turns a quarter at once: the camera swings towards its new place without passing it.
  const Vec3 before = chaseEye({0, 0, 1}, {0, 0, 1}, p), after = chaseEye({0, 0, 1}, {1, 0, 0}, p);
  const CameraView next = cam.update({0, 0, 1}, {1, 0, 0}, 1.0f / 30);
  EXPECT_LT(next.eye.x, before.x);
  EXPECT_GT(next.eye.x, after.x);
  EXPECT_GT(next.eye.z, before.z);
  EXPECT_NEAR(std::hypot(next.eye.x, next.eye.z - 1), p.distance, 1e-3f) << "at its distance";

  // Teleported far away: no flight across the map.
  const CameraView jumped = cam.update({500, 0, 0}, {0, 0, 1}, 1.0f / 30);
  expectNear(jumped.eye, chaseEye({500, 0, 0}, {0, 0, 1}, p), 1e-3f, "after a reset");
}

constexpr float kDeg = std::numbers::pi_v<float> / 180;

TEST(ChaseCamera, TurnsAShareOfTheSlipTowardsTheDirectionOfTravel) {
  const ChaseCameraParams p;
  struct Case {
    const char* what;
    float slipDegrees, speed;  // speed in m/s
    float lowDegrees, highDegrees;
  } cases[] = {
      {"gripping", 0, 15, 0, 0},
      {"a small slide", 10, 15, 5, 7},
      {"a 30° slide", 30, 12, 15, 21},
      {"a 30° slide the other way", -30, 12, -21, -15},
      {"a deep slide", 60, 12, 30, 42},
      {"deeper than the cap", 85, 12, 40, 56},  // counts as 80°
      {"going backwards", 150, 10, 0, 0},
      {"reversing", 180, 4, 0, 0},
      {"reversing, a touch of slip", -175, 4, 0, 0},
      {"at a crawl", 40, 1.0f, 0, 0},
      {"pulling away", 40, 2.75f, 8, 16},  // fading in
  };
  for (const Case& c : cases) {
    const float offset = chaseYawOffset(c.slipDegrees * kDeg, c.speed, p) / kDeg;
    EXPECT_GE(offset, c.lowDegrees - 1e-3f) << c.what;
    EXPECT_LE(offset, c.highDegrees + 1e-3f) << c.what;
  }
}

// A car sliding into a left-hand circle: the heading turns left at 0.6 rad/s, the slip grows to
// 35° over half a second (the car travels to the right of its nose), at 12 m/s.
struct Slide {
  ChaseSubject at(float t) const {
    const float heading = -0.6f * t;
    const float slip = std::min(t / 0.5f, 1.0f) * 35 * kDeg;
    ChaseSubject s;
    s.forward = {std::sin(heading), 0, std::cos(heading)};
    s.position = {12 * t * std::sin(heading + slip), 0, 12 * t * std::cos(heading + slip)};
    s.slipAngle = slip;
    s.speed = 12;
    return s;
  }
};

// The signed angle (rad, + to the right) from the car's heading to where the camera looks.
float shownAngle(const CameraView& v, Vec3 carForward) {
  const float look = std::atan2(v.target.x - v.eye.x, v.target.z - v.eye.z);
  return std::remainder(look - std::atan2(carForward.x, carForward.z),
                        2 * std::numbers::pi_v<float>);
}

TEST(ChaseCamera, TheSameSlideLooksTheSameAtAnyFrameRate) {
  const Slide slide;
  struct Sample {
    CameraView view;
    float offset;
  };
  auto run = [&](int hz, float until) {
    ChaseCamera cam;
    const int frames = static_cast<int>(std::lround(until * hz));
    Sample s{};
    for (int i = 0; i <= frames; ++i) {
      s.view = cam.update(slide.at(static_cast<float>(i) / hz), 1.0f / hz);
      s.offset = cam.yawOffset();
    }
    return s;
  };
  for (float t : {0.3f, 0.6f, 1.0f, 2.0f}) {
    const Sample slow = run(30, t), fast = run(60, t), faster = run(144, t);
    for (const Sample* other : {&slow, &faster}) {
      EXPECT_NEAR(other->offset / kDeg, fast.offset / kDeg, 0.5f) << "at " << t << " s";
      expectNear(other->view.eye, fast.view.eye, 0.05f, "eye");
    }
  }
  // Held long enough, a 35° slide shows as 50-70 % of it (the turn's own lag included).
  const Sample held = run(60, 3);
  const float shown = shownAngle(held.view, slide.at(3).forward) / kDeg;
  EXPECT_GE(shown, 0.5f * 35);
  EXPECT_LE(shown, 0.72f * 35);
}

TEST(ChaseCamera, StaysInFrontOfAWallBehindTheCarAndEasesBackOut) {
  PhysicsWorld world;
  // A wall 3 m behind the car's rear, across its path: the eye wants to be 5.6 m behind.
  world.addStaticBox({0, 2, -3.5f}, {}, {5, 2, 0.5f}, "wall");
  const CameraRay ray = [&](Vec3 from, Vec3 to) -> std::optional<float> {
    const auto hit = world.raycast(from, to);
    return hit ? std::optional<float>(hit->distance) : std::nullopt;
  };
  const ChaseCameraParams p;
  ChaseCamera cam(p);
  constexpr float kFrame = 1.0f / 60;
  const CameraView first = cam.update(ChaseSubject{{0, 0, 0}, {0, 0, 1}, 0, 0}, kFrame, ray);
  EXPECT_GE(first.eye.z, -3.0f + p.wallMargin * 0.9f) << "in front of the wall's face";
  EXPECT_LT(first.eye.z, -1.0f) << "still behind the car";

  // The car drives away at 10 m/s: the eye never enters the wall and comes back out smoothly.
  float lastBack = -first.eye.z;
  float largestStep = 0;
  for (int i = 1; i <= 90; ++i) {
    const Vec3 car{0, 0, 10.0f * static_cast<float>(i) * kFrame};
    const CameraView v = cam.update(ChaseSubject{car, {0, 0, 1}, 0, 10}, kFrame, ray);
    EXPECT_GE(v.eye.z, -3.0f) << "frame " << i;
    EXPECT_FALSE(world.raycast(car + Vec3{0, p.pivotHeight, 0}, v.eye)) << "frame " << i;
    const float back = car.z - v.eye.z;
    largestStep = std::max(largestStep, back - lastBack);
    lastBack = back;
  }
  EXPECT_NEAR(lastBack, p.distance, 0.05f) << "all the way out once clear";
  EXPECT_LT(largestStep, 0.25f) << "no jump back out";
}

TEST(ChaseCamera, RisesOverTheCarWithAWallRightBehindIt) {
  PhysicsWorld world;
  // A wall 2 m high just behind the car's tail (the car is about 4 m long).
  world.addStaticBox({0, 1.0f, -2.8f}, {}, {5, 1.0f, 0.4f}, "barrier");
  const CameraRay ray = [&](Vec3 from, Vec3 to) -> std::optional<float> {
    const auto hit = world.raycast(from, to);
    return hit ? std::optional<float>(hit->distance) : std::nullopt;
  };
  const ChaseCameraParams p;
  ChaseCamera cam(p);
  CameraView v;
  for (int i = 0; i < 60; ++i)
    v = cam.update(ChaseSubject{{0, 0, 0}, {0, 0, 1}, 0, 0}, 1.0f / 60, ray);
  EXPECT_GT(v.eye.y, p.height + 0.5f) << "above the usual height";
  EXPECT_LT(v.eye.z, -1.5f) << "over the car's tail, in front of the wall";
  EXPECT_GT(v.eye.z, -2.4f + 0.5f * p.wallMargin);
  EXPECT_FALSE(world.raycast({0, p.pivotHeight, 0}, v.eye)) << "nothing between car and eye";
}

TEST(ChaseCamera, DampingIsExactForAStillTarget) {
  // Two half steps land where one whole step does: the frame rate does not change the motion.
  struct Case {
    float value, velocity, target, smoothTime, dt;
  } cases[] = {{0, 0, 1, 0.3f, 1.0f / 30}, {2, -4, -1, 0.12f, 0.1f}, {0, 5, 0, 0.5f, 0.02f}};
  for (const Case& c : cases) {
    float v1 = c.velocity, v2 = c.velocity;
    const float whole = criticallyDamped(c.value, c.target, v1, c.smoothTime, c.dt);
    const float half = criticallyDamped(c.value, c.target, v2, c.smoothTime, c.dt / 2);
    const float halves = criticallyDamped(half, c.target, v2, c.smoothTime, c.dt / 2);
    EXPECT_NEAR(whole, halves, 1e-5f);
    EXPECT_NEAR(v1, v2, 1e-4f);
  }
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
