#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store/store.hpp"
#include "tests/store/store_test_util.hpp"

namespace qb {
namespace {

namespace fs = std::filesystem;

// The game's frame loop in miniature: a few keys per frame, a commit at the end of each, and the
// frame number reported on `out` once its commit returned. Runs until killed.
[[noreturn]] void runFrames(const fs::path& file, int out) {
  try {
    auto store = Store::open(file, [](std::string_view) { _exit(3); });
    for (std::int32_t frame = store->getInt("Frame") + 1;; ++frame) {
      store->setInt("Frame", frame);
      store->setInt("A", frame);
      store->setString("B", std::to_string(frame));
      store->setFloat("Speed", static_cast<float>(frame) * 0.5f);
      store->commit();
      if (write(out, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
  } catch (...) {
    _exit(2);
  }
}

bool readFrame(int fd, std::int32_t& frame) {
  return read(fd, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
}

TEST(StoreKill, KilledWriterLeavesEveryCommittedFrame) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  std::mt19937 rng(20261223);
  // Up to a few WAL checkpoints' worth of frames, so some kills land during one.
  std::uniform_int_distribution<int> framesBeforeKill(1, 3000);

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int killAfter = framesBeforeKill(rng);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      runFrames(file, pipeFds[1]);
    }
    close(pipeFds[1]);

    std::int32_t reported = 0;
    std::int32_t frame = 0;
    for (int seen = 0; seen < killAfter && readFrame(pipeFds[0], frame); ++seen) reported = frame;
    kill(child, SIGKILL);
    while (readFrame(pipeFds[0], frame)) reported = frame;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;

    std::vector<std::string> log;
    auto store = Store::open(file, [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_TRUE(log.empty()) << log.front();
    const std::int32_t stored = store->getInt("Frame");
    // The frame in flight when the kill came may or may not have made it.
    EXPECT_TRUE(stored == reported || stored == reported + 1)
        << "stored " << stored << ", last reported " << reported;
    EXPECT_EQ(store->getInt("A"), stored);
    EXPECT_EQ(store->getString("B"), std::to_string(stored));
    EXPECT_EQ(store->getFloat("Speed", -1.0f), static_cast<float>(stored) * 0.5f);
  }
}

}  // namespace
}  // namespace qb
