// Timed calls and waiting tasks run on scaled game time.

#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

// The stage tells where the task stands: 1 during the wait of one second, 2 during the half
// second, 3 once it has run to its end.
class Waiter : public Component {
 public:
  int stage = 0;
  void onStart() override { startTask(run()); }
  Task run() {
    stage = 1;
    co_await wait(1.0f);
    stage = 2;
    co_await wait(0.5f);
    stage = 3;
  }
};

struct TimingHost : Host {
  Probe* probe = nullptr;
  TimingHost() {
    runtime.registry().add<Waiter>("Waiter");
    GameObject& o = runtime.createObject("Timer");
    // This pointer does not own the probe and dangles once its object is destroyed.
    probe = &runtime.addComponent<Probe>(o);
    probe->id = "p";
    probe->traceUpdates = false;
  }
};

struct ScheduleCase {
  const char* name;
  float timeScale;
  float seconds;  // of unscaled frames at 30 fps
  int expectedTicks;
  void (*schedule)(Probe&);
};

class TimedCalls : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(TimedCalls, FireOnScaledGameTime) {
  const ScheduleCase& c = GetParam();
  TimingHost h;
  h.runtime.setTimeScale(c.timeScale);
  c.schedule(*h.probe);
  // Adding 0.5 rounds to the nearest frame: 0.9 s gives 27 frames even if the product falls just
  // below 27. At half speed those are 0.45 s of game time, short of the 0.5 s call.
  h.frames(static_cast<int>(c.seconds * 30 + 0.5f));
  EXPECT_EQ(h.probe->ticks, c.expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, TimedCalls,
    ::testing::Values(
        ScheduleCase{"OnceBeforeItsTime", 1, 0.45f, 0, [](Probe& p) { p.invoke("tick", 0.5f); }},
        ScheduleCase{"OnceAfterItsTime", 1, 2.0f, 1, [](Probe& p) { p.invoke("tick", 0.5f); }},
        ScheduleCase{"OnceFrozen", 0, 10.0f, 0, [](Probe& p) { p.invoke("tick", 0.5f); }},
        ScheduleCase{"OnceAtHalfSpeed", 0.5f, 0.9f, 0, [](Probe& p) { p.invoke("tick", 0.5f); }},
        // First at 0.1 s, then every 0.2 s: 0.1 0.3 0.5 0.7 0.9 within one second.
        ScheduleCase{"Repeating", 1, 1.0f, 5,
                     [](Probe& p) { p.invokeRepeating("tick", 0.1f, 0.2f); }},
        ScheduleCase{"RepeatingFrozen", 0, 5.0f, 0,
                     [](Probe& p) { p.invokeRepeating("tick", 0.1f, 0.2f); }},
        ScheduleCase{"TwoSeriesOfOneNameAreNotMerged", 1, 1.0f, 10,
                     [](Probe& p) {
                       // Each call starts a series of its own, so two series of five calls give
                       // ten ticks.
                       p.invokeRepeating("tick", 0.1f, 0.2f);
                       p.invokeRepeating("tick", 0.1f, 0.2f);
                     }},
        ScheduleCase{"CancelStopsEverySeries", 1, 3.0f, 0,
                     [](Probe& p) {
                       p.invoke("tick", 1);
                       p.invokeRepeating("tick", 0.5f, 0.5f);
                       // Without a name it ends both, before the first could fire at 0.5 s.
                       p.cancelInvoke();
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimedCalls, IsInvokingFollowsTheSeries) {
  TimingHost h;
  Probe& p = *h.probe;
  EXPECT_FALSE(p.isInvoking());
  p.invoke("tick", 0.5f);
  EXPECT_TRUE(p.isInvoking("tick"));
  EXPECT_FALSE(p.isInvoking("takeInt"));
  // Twenty frames are about 0.67 s, past the single call.
  h.frames(20);
  EXPECT_FALSE(p.isInvoking("tick")) << "a single call is over once it fired";
  p.invokeRepeating("tick", 0, 0.1f);
  h.frames(30);
  EXPECT_TRUE(p.isInvoking("tick"));
  p.cancelInvoke();
  EXPECT_FALSE(p.isInvoking());
}

TEST(TimedCalls, ADestroyedComponentsSeriesStop) {
  TimingHost h;
  h.probe->invokeRepeating("tick", 0, 0.1f);
  h.frames(5);
  // Copied now, because the probe is gone after destroy(). The check below proves that the series
  // was firing; otherwise stopping it would show nothing.
  int ticks = h.probe->ticks;
  EXPECT_GT(ticks, 0);
  h.runtime.destroy(h.probe->object());
  h.frames(30);  // would fire on freed memory under the sanitizers if the series outlived it
  SUCCEED();
}

TEST(WaitingTasks, ContinueOnScaledTimeAndFreezeAtScaleZero) {
  TimingHost h;
  auto& w = h.runtime.addComponent<Waiter>(h.runtime.createObject("W"));
  // The first frame calls onStart, which runs the task up to its first wait.
  h.frames(1);
  EXPECT_EQ(w.stage, 1);
  h.runtime.setTimeScale(0);
  // Ten seconds of frames at scale zero must not use up any of the wait.
  h.frames(300);
  EXPECT_EQ(w.stage, 1);
  h.runtime.setTimeScale(1);
  // Thirty frames make one second; the extra one allows for rounding in the summed float steps.
  // The 16 frames below do the same for 15.
  h.frames(31);
  EXPECT_EQ(w.stage, 2);
  h.frames(16);
  EXPECT_EQ(w.stage, 3);
  EXPECT_EQ(w.runningTasks(), 0u);
}

TEST(WaitingTasks, AreDestroyedWithTheirComponent) {
  TimingHost h;
  GameObject& o = h.runtime.createObject("W");
  auto& w = h.runtime.addComponent<Waiter>(o);
  h.frames(2);
  // The task is still in its first wait here, so destroy() meets a suspended one. The reference w
  // must not be used after that.
  EXPECT_EQ(w.runningTasks(), 1u);
  h.runtime.destroy(o);
  h.frames(60);  // the task must never resume into the destroyed component
  SUCCEED();
}

}  // namespace
}  // namespace qb::test
