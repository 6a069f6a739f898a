// Fixed logic steps from drawn frames of any length, the bound on catching up after a stall,
// the blend that draws moving objects between two steps, and the frame-time figures.

#include "platform/engine/frame_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/display.hpp"
#include "platform/engine/frame_stats.hpp"
#include "platform/engine/interpolated_poses.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

TEST(FrameClock, DrawnFramesOfAnyLengthRunWholeStepsAtTheLogicRate) {
  struct Case {
    const char* name;
    int rate;
    double frame;                    // s per drawn frame
    std::vector<int> stepsPerFrame;  // the first frames' steps, repeating
  } cases[] = {
      {"as fast as the logic", 30, 1.0 / 30, {1, 1, 1}},
      {"slower: 1.5 steps a frame", 30, 1.0 / 20, {1, 2, 1, 2}},
      {"faster: a step every other frame", 30, 1.0 / 60, {0, 1, 0, 1}},
      {"a tenth of a second", 30, 0.1, {3, 3}},
      {"24 frames a second", 30, 1.0 / 24, {1, 1, 1, 2, 1}},
      {"a 144 Hz monitor", 30, 1.0 / 144, {0, 0, 0, 0, 1, 0}},
      {"60 steps a second at 25 frames", 60, 0.04, {2, 2, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock(c.rate);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) got.push_back(clock.advance(c.frame));
    EXPECT_EQ(got, c.stepsPerFrame);
    // Over a long run no step is lost or gained to rounding.
    FrameClock longRun(c.rate);
    long long steps = 0;
    const int frames = static_cast<int>(std::lround(600 / c.frame));  // ten minutes
    for (int i = 0; i < frames; ++i) steps += longRun.advance(c.frame);
    EXPECT_EQ(steps, 600LL * c.rate);
    EXPECT_EQ(longRun.steps(), steps);
    EXPECT_NEAR(longRun.logicSeconds(), 600, 1e-6);
    EXPECT_EQ(longRun.droppedSeconds(), 0);
  }
}

TEST(FrameClock, AStallCatchesUpAQuarterSecondAndTheRestIsDropped) {
  FrameClock clock(30);
  EXPECT_EQ(clock.maxStepsPerFrame(), 8);
  clock.advance(1.0 / 60);  // half a step waiting
  EXPECT_EQ(clock.advance(2.0), 8) << "a 2 s stall runs 8 steps, not 60";
  EXPECT_NEAR(clock.droppedSeconds(), 2.0 + 1.0 / 60 - 8.0 / 30 - 0.5 / 30, 1e-9);
  EXPECT_NEAR(clock.alpha(), 0.5, 1e-6) << "the share of a step is kept";
  EXPECT_EQ(clock.advance(1.0 / 30), 1) << "then the game goes on at its pace";
  // A stall just inside the bound is caught up in full.
  FrameClock inside(30);
  EXPECT_EQ(inside.advance(8.0 / 30), 8);
  EXPECT_EQ(inside.droppedSeconds(), 0);
  // Negative frame times (a clock that went back) count as nothing.
  EXPECT_EQ(inside.advance(-1), 0);
  // The bound follows the rate: a quarter second of steps, at least one.
  for (auto [rate, most] : std::vector<std::pair<int, int>>{{10, 3}, {60, 15}, {120, 30}}) {
    FrameClock c(rate);
    EXPECT_EQ(c.maxStepsPerFrame(), most) << rate;
    EXPECT_EQ(c.advance(10), most) << rate;
  }
}

TEST(FrameClock, AlphaIsWhereTheDrawnFrameFallsBetweenSteps) {
  FrameClock clock(30);
  const double quarter = 1.0 / 120;
  const float expected[] = {0.25f, 0.5f, 0.75f, 0, 0.25f};
  const int steps[] = {0, 0, 0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(clock.advance(quarter), steps[i]) << i;
    EXPECT_NEAR(clock.alpha(), expected[i], 1e-5) << i;
  }
}

TEST(FrameClock, LogicRateComesFromTheTargetFrameRate) {
  struct Case {
    int target, rate;
  } cases[] = {{30, 30}, {60, 60}, {-1, 30}, {0, 30}, {5, 10}, {100000, 1000}};
  for (const Case& c : cases) EXPECT_EQ(logicRateFor(c.target), c.rate) << c.target;
  RecordingDisplay display;
  EXPECT_EQ(logicRateFor(display.targetFrameRate()), kDefaultLogicRate) << "none set";
  display.setTargetFrameRate(45);
  EXPECT_EQ(logicRateFor(display.targetFrameRate()), 45);

  // A new rate keeps the time already waiting.
  FrameClock clock(30);
  clock.advance(1.0 / 60);
  clock.setRate(60);
  EXPECT_EQ(clock.advance(0), 1);
  EXPECT_DOUBLE_EQ(clock.stepSeconds(), 1.0 / 60);
}

TEST(InterpolatedPoses, BlendsPositionRotationAndScale) {
  Transform a, b;
  a.position = {0, 0, 0};
  b.position = {4, -2, 10};
  a.rotation = Quat::fromEulerDegrees({0, 0, 0});
  b.rotation = Quat::fromEulerDegrees({0, 90, 0});
  b.scale = {3, 1, 1};
  struct Case {
    float alpha;
    Vec3 position;
    float yaw;
    float scaleX;
  } cases[] = {{0, {0, 0, 0}, 0, 1},
               {0.25f, {1, -0.5f, 2.5f}, 22.5f, 1.5f},
               {0.5f, {2, -1, 5}, 45, 2},
               {1, {4, -2, 10}, 90, 3},
               {1.5f, {4, -2, 10}, 90, 3}};  // never past the current pose
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    const Transform t = InterpolatedPoses::blend(a, b, c.alpha);
    EXPECT_NEAR(distance(t.position, c.position), 0, 1e-5);
    EXPECT_NEAR(t.rotation.toEulerDegrees().y, c.yaw, 1e-3);
    EXPECT_NEAR(t.scale.x, c.scaleX, 1e-6);
  }
}

class PosesInARuntime : public ::testing::Test {
 protected:
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{}, *store, display};
};

TEST_F(PosesInARuntime, DrawsBetweenStepsAndGivesBackTheExactPose) {
  GameObject& car = runtime.createObject("Car");
  GameObject& wheel = runtime.createObject("Wheel", &car);
  wheel.setLocalPosition({1, 0, 0});
  GameObject& still = runtime.createObject("Wall");
  still.setLocalPosition({7, 0, 0});
  InterpolatedPoses& poses = interpolatedPoses(runtime);
  poses.track(car);
  poses.track(car);
  EXPECT_EQ(poses.tracked(), 1u) << "tracked once";

  poses.apply(0.5f);
  EXPECT_EQ(car.position(), Vec3{}) << "no step since tracking: it stays put";
  poses.restore();

  poses.beforeStep();
  car.setLocalPosition({0.1f, 0, 0.3f});  // what a logic step moved it to
  poses.apply(0.5f);
  EXPECT_NEAR(distance(car.position(), {0.05f, 0, 0.15f}), 0, 1e-6);
  EXPECT_NEAR(distance(wheel.position(), {1.05f, 0, 0.15f}), 0, 1e-6) << "children follow";
  EXPECT_EQ(still.position(), (Vec3{7, 0, 0})) << "untracked objects are left alone";
  poses.restore();
  EXPECT_EQ(car.local().position, (Vec3{0.1f, 0, 0.3f})) << "bit for bit";

  // A destroyed object drops out; untracking during a blend puts the pose back first.
  GameObject& other = runtime.createObject("Other");
  poses.track(other);
  poses.beforeStep();
  other.setLocalPosition({2, 0, 0});
  poses.apply(0.25f);
  poses.untrack(other);
  EXPECT_EQ(other.local().position, (Vec3{2, 0, 0}));
  poses.restore();
  runtime.destroy(car);
  runtime.step(1.0f / 30);
  poses.beforeStep();
  EXPECT_EQ(poses.tracked(), 0u);
}

TEST(FrameStats, Percentiles) {
  FrameStats stats;
  EXPECT_EQ(stats.percentile(0.5), 0);
  for (int i = 1; i <= 100; ++i) stats.add(i);
  EXPECT_NEAR(stats.percentile(0.5), 50.5, 0.6);
  EXPECT_NEAR(stats.percentile(0.99), 99, 1);
  EXPECT_EQ(stats.percentile(1), 100);
  EXPECT_EQ(stats.percentile(0), 1);
}

}  // namespace
}  // namespace qb
