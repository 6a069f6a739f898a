// Events posted from other threads reach the main thread at the start of a frame, in the
// order they were posted, and can complete what a waiting task waits for.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/completion.hpp"
#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

TEST(Events, PostedBeforeAFrameRunBeforeItsStepsAndThosePostedMeanwhileWait) {
  Host h;
  GameObject& o = h.runtime.createObject("Probe");
  auto& p = h.runtime.addComponent<Probe>(o);
  p.id = "p";
  h.frames(1);
  h.trace.clear();
  h.runtime.events().post([&] {
    h.trace.events.push_back("event");
    // Posted while the queue drains: the next frame's.
    h.runtime.events().post([&] { h.trace.events.push_back("second event"); });
  });
  h.frames(1);
  EXPECT_EQ(h.trace.events, (std::vector<std::string>{"event", "p:update"}));
  h.frames(1);
  EXPECT_EQ(h.trace.events,
            (std::vector<std::string>{"event", "p:update", "second event", "p:update"}));
}

// The SDK's side: a second thread that posts while frames run.
class Ads : public Component {
 public:
  Completion<int> reward;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  int rewarded = 0;
  Task waitForReward() {
    Result<int> r = co_await reward;
    rewarded = r.ok() ? r.value() : -1;
  }
};

TEST(Events, ASecondThreadPostsWhileFramesRun) {
  constexpr int kEvents = 2000;
  Host h;
  h.runtime.registry().add<Ads>("Ads");
  auto& ads = h.runtime.addComponent<Ads>(h.runtime.createObject("Ads"));
  ads.startTask(ads.waitForReward());
  EventQueue::Poster poster = h.runtime.events().poster();
  std::atomic<bool> go{false};
  std::thread sdk([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kEvents; ++i) {
      poster.post([&ads, i] {
        ads.order.push_back(i);
        ads.threads.push_back(std::this_thread::get_id());
      });
      if (i % 100 == 0) std::this_thread::yield();
    }
    poster.post([&ads] { ads.reward.succeed(25); });
  });
  go = true;
  // Frames run while the thread posts; how many events each frame takes varies.
  int frames = 0;
  while (ads.rewarded == 0 && frames < 10000000) {
    h.runtime.step(1.0f / 30);
    ++frames;
  }
  sdk.join();
  h.runtime.step(1.0f / 30);

  ASSERT_EQ(ads.order.size(), static_cast<std::size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) ASSERT_EQ(ads.order[i], i);
  for (auto id : ads.threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(ads.rewarded, 25);
  EXPECT_EQ(h.runtime.events().pending(), 0u);
}

TEST(Events, PostingAfterTheRuntimeHasGoneDoesNothing) {
  EventQueue::Poster poster;
  int ran = 0;
  {
    Host h;
    poster = h.runtime.events().poster();
    EXPECT_TRUE(poster.post([&] { ++ran; }));
    h.frames(1);
    EXPECT_TRUE(poster.post([&] { ++ran; }));  // never drained: dropped with the runtime
  }
  EXPECT_FALSE(poster.post([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace qb::test
