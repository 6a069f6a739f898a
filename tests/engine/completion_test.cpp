// Waiting tasks that wait for something outside the game (an HTTP answer, an advert's end):
// they get its result or its failure, resume on the main thread in the frame's task pass, and
// a task destroyed with its component never resumes.

#include "platform/engine/completion.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "tests/engine/probe.hpp"

namespace qb::test {
namespace {

// Where the tests observe a task from outside: it outlives the component.
struct Seen {
  int stage = 0;
  std::string text;
  bool ok = false;
  std::uint64_t frame = 0;
  bool frameDestroyed = false;
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  std::shared_ptr<Seen> seen;
  ~FrameGuard() { seen->frameDestroyed = true; }
};

class Fetcher : public Component {
 public:
  Completion<std::string> answer;
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  Task fetch() {
    FrameGuard guard{seen};
    seen->stage = 1;
    Result<std::string> r = co_await answer;
    seen->stage = 2;
    seen->ok = r.ok();
    seen->text = r.ok() ? r.value() : r.error();
    seen->frame = runtime().frameCount();
  }
  void onStart() override { startTask(fetch()); }
};

struct CompletionHost : Host {
  Fetcher* fetcher = nullptr;
  Handle<GameObject> object;
  CompletionHost() {
    runtime.registry().add<Fetcher>("Fetcher");
    GameObject& o = runtime.createObject("Fetcher");
    object = o.handle();
    fetcher = &runtime.addComponent<Fetcher>(o);
    frames(1);  // the task starts and waits
  }
};

struct OutcomeCase {
  const char* name;
  bool succeed;
  const char* text;
};

class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcomes, ReachTheTaskInTheNextTaskPassNotInsideTheCompletion) {
  const OutcomeCase& c = GetParam();
  CompletionHost h;
  auto seen = h.fetcher->seen;
  ASSERT_EQ(seen->stage, 1);
  Completion<std::string> producer = h.fetcher->answer;  // what the platform keeps
  if (c.succeed)
    producer.succeed(c.text);
  else
    producer.fail(c.text);
  EXPECT_EQ(seen->stage, 1) << "resumed inside the completion";
  const std::uint64_t frame = h.runtime.frameCount() + 1;
  h.frames(1);
  EXPECT_EQ(seen->stage, 2);
  EXPECT_EQ(seen->ok, c.succeed);
  EXPECT_EQ(seen->text, c.text);
  EXPECT_EQ(seen->frame, frame);
  EXPECT_EQ(h.fetcher->runningTasks(), 0u);
  EXPECT_TRUE(seen->frameDestroyed);
  // A second outcome changes nothing.
  EXPECT_FALSE(producer.fail("late"));
  h.frames(1);
  EXPECT_EQ(seen->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Both, Outcomes,
                         ::testing::Values(OutcomeCase{"Value", true, "<html>ok</html>"},
                                           OutcomeCase{"Failure", false, "connection refused"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Completions, ADestroyedComponentsTaskNeverResumes) {
  CompletionHost h;
  auto seen = h.fetcher->seen;
  Completion<std::string> producer = h.fetcher->answer;
  h.runtime.destroy(*h.object);
  h.frames(1);
  EXPECT_FALSE(h.object);
  EXPECT_TRUE(seen->frameDestroyed);
  producer.succeed("too late");  // must not touch the dead coroutine (ASan checks)
  h.frames(2);
  EXPECT_EQ(seen->stage, 1);
}

// Completed during the frame's late steps, destroyed at its end: the resume due in the next
// frame's task pass finds no owner.
TEST(Completions, DestroyedBetweenTheCompletionAndTheResumeNeverResumes) {
  CompletionHost h;
  auto seen = h.fetcher->seen;
  Completion<std::string> producer = h.fetcher->answer;
  struct Late : FrameHook {
    std::function<void()> fn;
    void afterUpdate(float) override {
      if (fn) std::exchange(fn, nullptr)();
    }
  } late;
  late.fn = [&] {
    producer.succeed("after the task pass");
    h.runtime.destroy(*h.object);
  };
  h.runtime.addHook(&late);
  h.frames(3);
  h.runtime.removeHook(&late);
  EXPECT_EQ(seen->stage, 1);
  EXPECT_TRUE(seen->frameDestroyed);
}

TEST(Completions, AnAlreadyCompletedOneDoesNotSuspend) {
  Host h;
  Completion<int> done;
  done.succeed(42);
  int got = 0;
  auto task = [&]() -> Task {
    Result<int> r = co_await done;
    got = r.value();
  };
  Task t = task();
  EXPECT_TRUE(t.done());
  EXPECT_EQ(got, 42);
}

class Pair : public Component {
 public:
  Completion<void> shown;
  std::vector<std::string> log;
  Task watch(std::string who) {
    Result<void> r = co_await shown;
    log.push_back(who + (r.ok() ? " ok" : " " + r.error()));
  }
};

TEST(Completions, EveryWaitingTaskResumesAlsoWhileTheGameIsPaused) {
  Host h;
  h.runtime.registry().add<Pair>("Pair");
  auto& p = h.runtime.addComponent<Pair>(h.runtime.createObject("Advert"));
  p.startTask(p.watch("reward"));
  p.startTask(p.watch("label"));
  h.runtime.setTimeScale(0);  // an advert pauses the game while it plays
  h.frames(1);
  p.shown.fail("closed early");
  h.frames(1);
  EXPECT_EQ(p.log, (std::vector<std::string>{"reward closed early", "label closed early"}));
  EXPECT_EQ(p.runningTasks(), 0u);
}

TEST(Completions, ATaskCompletedBeforeAComponentTookItResumesOnceTaken) {
  Host h;
  h.runtime.registry().add<Pair>("Pair");
  auto& p = h.runtime.addComponent<Pair>(h.runtime.createObject("Advert"));
  Task t = p.watch("early");
  p.shown.succeed();
  EXPECT_TRUE(p.log.empty());
  p.startTask(std::move(t));
  h.frames(1);
  EXPECT_EQ(p.log, (std::vector<std::string>{"early ok"}));
}

}  // namespace
}  // namespace qb::test
