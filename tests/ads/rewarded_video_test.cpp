// The rewarded-video layer on the local test network: events raised on the network's worker
// thread reach the handlers on the main thread, in order, at the start of a frame; the game is
// paused for the advert while it plays; a destroyed component is never called back.

#include "platform/ads/rewarded_video.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/local_ad_network.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/pause.hpp"
#include "platform/store/store.hpp"

namespace qb::test {
namespace {

// Plays advert sessions on a simulated network and compares the list of event strings the handlers
// wrote. AdHost builds a runtime with the video service, AdUser is a component that registers
// handlers, and Seen keeps what they received. A usual run calls initialize, then load, steps
// frames until the load delay has passed, then calls show and steps on. Events are delivered as
// frames are stepped, so a check needs enough frames before it.
constexpr float kDt = 1.0f / 30;

struct Seen {
  std::vector<std::string> events;
  bool offMainThread = false;
  // Taken when the record is built, so a Seen must be created on the thread that steps the
  // runtime.
  std::thread::id mainThread = std::this_thread::get_id();
  void add(std::string e) {
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
    events.push_back(std::move(e));
  }
};

// Registers all seven handlers while it lives; each writes what it saw into `seen`, through
// `this`, so a call after destruction is a use after free that the sanitizer build reports.
class AdUser : public Component {
 public:
  // Shared, so a test that keeps a copy can still read the record after the component is
  // destroyed.
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  // The handlers capture `this`, so the registration is a member and ends together with the
  // component.
  RewardedVideo::Registration registration;
  void onCreate() override {
    registration = rewardedVideo(runtime()).listen(
        {[this](RewardedVideo&) { record("loaded"); },
         [this](RewardedVideo&, const std::string& m) { record("failed: " + m); },
         [this](RewardedVideo&) { record("opening"); },
         [this](RewardedVideo&) { record("started"); },
         [this](RewardedVideo&, const AdReward& r) {
           // The cast drops the fraction, so an amount of 1 reads "rewarded coins 1" and not
           // "1.000000".
           record("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
         },
         [this](RewardedVideo&) { record("closed"); }, [this](RewardedVideo&) { record("left"); }});
  }
  void record(std::string e) { seen->add(std::move(e)); }
};

struct AdHost {
  // The runtime is built from the store and the display, so both stand before it and are destroyed
  // after it.
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
  LocalAdNetwork* network = nullptr;
  RewardedVideo* video = nullptr;
  std::vector<std::string> log;

  explicit AdHost(LocalAdNetwork::Settings s = quick()) {
    auto n = std::make_unique<LocalAdNetwork>(s);
    // The plain pointer is taken before the move below leaves `n` empty; the video service then
    // owns the network.
    network = n.get();
    video = &runtime.services().provide(std::make_unique<RewardedVideo>(runtime, std::move(n)));
    runtime.registry().add<AdUser>("AdUser");
    runtime.log().setSink([this](std::string_view l) { log.emplace_back(l); });
  }
  // In frames of kDt the load takes 15 and the video 30. The frame counts in the tests rest on
  // these two numbers.
  static LocalAdNetwork::Settings quick() {
    LocalAdNetwork::Settings s;
    s.loadDelaySeconds = 0.5;
    s.videoSeconds = 1;
    return s;
  }
  AdUser& user() {
    GameObject& o = runtime.createObject("AdUser");
    return runtime.addComponent<AdUser>(o);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime.step(kDt);
  }
  bool logged(const std::string& line) const {
    for (auto& l : log)
      if (l == line) return true;
    return false;
  }
};

TEST(RewardedVideo, LoadShowRewardCloseInOrderOnTheMainThread) {
  AdHost h;
  AdUser& u = h.user();
  auto seen = u.seen;
  h.video->initialize("test-app");
  h.video->load(AdRequest{}, "test-unit");
  // 10 frames are 0.33 s, short of the 0.5 s delay; the next 10 bring it to 0.67 s.
  h.frames(10);
  EXPECT_TRUE(seen->events.empty()) << "loaded before the load delay";
  h.frames(10);
  ASSERT_EQ(seen->events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(h.video->isLoaded());

  h.video->show();
  h.frames(1);
  EXPECT_EQ(seen->events, (std::vector<std::string>{"loaded", "opening", "started"}));
  EXPECT_TRUE(pauseService(h.runtime).active(PauseReason::Advert));
  EXPECT_EQ(h.runtime.timeScale(), 0.0f);
  // The video's length is counted on unscaled frame time: it ends although the game stands.
  const double gameTime = h.runtime.time();
  int frames = 0;
  // The limit of 60 frames, twice the video's length, ends the loop if "closed" never comes.
  while (seen->events.back() != "closed" && frames < 60) {
    h.frames(1);
    ++frames;
  }
  EXPECT_EQ(seen->events, (std::vector<std::string>{"loaded", "opening", "started",
                                                    "rewarded coins 1", "closed"}));
  // One second is 30 frames; 29 leaves one frame of tolerance.
  EXPECT_GE(frames, 29) << "the video ended before its second";
  EXPECT_EQ(h.runtime.time(), gameTime) << "game time ran during the advert";
  EXPECT_FALSE(pauseService(h.runtime).active(PauseReason::Advert));
  EXPECT_EQ(h.runtime.timeScale(), 1.0f);
  EXPECT_FALSE(seen->offMainThread);
  EXPECT_FALSE(h.video->isLoaded()) << "a shown video is used up";
}

TEST(RewardedVideo, FailedLoadCarriesTheMessageAndShowWithNothingLoadedPlaysNothing) {
  LocalAdNetwork::Settings s = AdHost::quick();
  s.failLoads = true;
  s.failMessage = "No fill";
  AdHost h(s);
  auto seen = h.user().seen;
  h.video->initialize("test-app");
  h.video->load(AdRequest{}, "test-unit");
  h.frames(20);
  EXPECT_EQ(seen->events, std::vector<std::string>{"failed: No fill"});
  h.video->show();
  // Two seconds would be enough for a whole video, so one started by mistake would have added
  // events.
  h.frames(60);
  EXPECT_EQ(seen->events.size(), 1u);
  EXPECT_TRUE(h.logged("ads: show with no video loaded"));
  EXPECT_FALSE(pauseService(h.runtime).active(PauseReason::Advert));
}

TEST(RewardedVideo, LoadingBeforeInitialisingFails) {
  AdHost h;
  auto seen = h.user().seen;
  h.video->load(AdRequest{}, "test-unit");
  // Two frames are 0.07 s, far less than the load delay, so this failure must not wait for it.
  h.frames(2);
  EXPECT_EQ(seen->events, std::vector<std::string>{"failed: The network is not initialised"});
}

TEST(RewardedVideo, ClosedByHandBeforeTheEndPaysNothingAndLeavingIsReported) {
  LocalAdNetwork::Settings s = AdHost::quick();
  s.closeByHand = true;
  AdHost h(s);
  auto seen = h.user().seen;
  h.video->initialize("test-app");
  h.video->load(AdRequest{}, "test-unit");
  h.frames(20);
  h.video->show();
  // 5 frames are 0.17 s of a 1 s video, so the reward is not yet earned when close is called.
  h.frames(5);
  EXPECT_TRUE(h.video->playback().playing);
  h.video->leaveApplication();
  h.video->close();
  // 40 frames run past the moment the video would have ended, so a late reward would show up here.
  h.frames(40);
  EXPECT_EQ(seen->events,
            (std::vector<std::string>{"loaded", "opening", "started", "left", "closed"}));
  EXPECT_FALSE(pauseService(h.runtime).active(PauseReason::Advert));
}

TEST(RewardedVideo, ByHandTheVideoWaitsForTheCloseButtonAfterTheReward) {
  LocalAdNetwork::Settings s = AdHost::quick();
  s.closeByHand = true;
  AdHost h(s);
  auto seen = h.user().seen;
  h.video->initialize("test-app");
  h.video->load(AdRequest{}, "test-unit");
  h.frames(20);
  h.video->show();
  // Two seconds pass for a one-second video: the reward is paid, but the game stays paused until
  // close is called.
  h.frames(60);
  EXPECT_EQ(seen->events.back(), "rewarded coins 1");
  EXPECT_TRUE(pauseService(h.runtime).active(PauseReason::Advert));
  h.video->close();
  h.frames(1);
  EXPECT_EQ(seen->events.back(), "closed");
}

// Destroys a component and asks for a video in the same frame, after the per-frame steps: the
// event is queued before the component goes at the frame's end and drained in the next frame.
struct DestroyAndLoad : FrameHook {
  Runtime* runtime = nullptr;
  RewardedVideo* video = nullptr;
  GameObject* victim = nullptr;
  void afterUpdate(float) override {
    // A null victim makes the hook do nothing. It is cleared below, so the destroy and the load
    // happen once, although the hook runs in later frames too.
    if (!victim) return;
    runtime->destroy(*victim);
    video->load(AdRequest{}, "test-unit");
    queued = runtime->events().pending();
    victim = nullptr;
  }
  std::size_t queued = 0;
};

TEST(RewardedVideo, DestroyedComponentIsUnregisteredAndNeverCalledBack) {
  LocalAdNetwork::Settings s = AdHost::quick();
  s.loadDelaySeconds = 0;  // loaded is queued at once, before the component goes
  AdHost h(s);
  AdUser& gone = h.user();
  AdUser& stays = h.user();
  // The records are copied out now because `gone` must not be touched once its object is
  // destroyed.
  auto goneSeen = gone.seen, staysSeen = stays.seen;
  h.frames(1);
  EXPECT_EQ(h.video->registrations(), 2u);
  h.video->initialize("test-app");
  DestroyAndLoad hook;
  hook.runtime = &h.runtime;
  hook.video = h.video;
  hook.victim = &gone.object();
  h.runtime.addHook(&hook);
  // The hook acts within this frame; the step after the checks delivers the queued event.
  h.frames(1);
  EXPECT_EQ(hook.queued, 1u);
  EXPECT_EQ(h.video->registrations(), 1u);
  h.frames(1);
  // The hook is a local that is destroyed before the host, so the runtime must let go of it first.
  h.runtime.removeHook(&hook);
  EXPECT_TRUE(goneSeen->events.empty());
  EXPECT_EQ(staysSeen->events, std::vector<std::string>{"loaded"});
}

// A handler that destroys another user's registration mid-dispatch: the other is not called.
TEST(RewardedVideo, HandlerMayDropAnotherRegistrationDuringAnEvent) {
  AdHost h;
  std::vector<std::string> calls;
  // Declared empty ahead of the handlers so that `dropper` can capture it by reference; listen
  // fills it below.
  RewardedVideo::Registration second;
  RewardedVideoHandlers dropper, other;
  dropper.loaded = [&](RewardedVideo&) {
    calls.push_back("first");
    second.reset();
  };
  other.loaded = [&](RewardedVideo&) { calls.push_back("second"); };
  // The expected result needs `dropper` to be called before `other`, so it registers first.
  RewardedVideo::Registration first = h.video->listen(dropper);
  second = h.video->listen(other);
  h.video->initialize("test-app");
  h.video->load(AdRequest{}, "test-unit");
  h.frames(20);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_FALSE(second.active());
  EXPECT_TRUE(first.active());
}

TEST(RewardedVideo, EachRuntimeHasItsOwn) {
  AdHost a, b;
  EXPECT_NE(&rewardedVideo(a.runtime), &rewardedVideo(b.runtime));
  auto seenA = a.user().seen, seenB = b.user().seen;
  a.video->initialize("test-app");
  a.video->load(AdRequest{}, "test-unit");
  a.frames(20);
  // The second runtime is stepped just as long, so an event that crossed over would have had time
  // to arrive.
  b.frames(20);
  EXPECT_EQ(seenA->events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(seenB->events.empty());
}

}  // namespace
}  // namespace qb::test
