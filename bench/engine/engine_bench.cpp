// Frame costs of the engine host and the time from a cold start to the first garage frame.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/game_session.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/component_registry.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;

class Ticker : public Component {
 public:
  void tick() { ++ticks; }
  int ticks = 0;
};

struct EmptyHost {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
  EmptyHost() { runtime.registry().add<Ticker>("Ticker").op("tick", &Ticker::tick); }
};

void BM_EmptySceneFrame(benchmark::State& state) {
  EmptyHost host;
  for (auto _ : state) host.runtime.step(kFrame);
}
BENCHMARK(BM_EmptySceneFrame);

// Thousands of live repeating series with spread phases, as many pickups and timers would be.
void BM_FrameWithRepeatingCalls(benchmark::State& state) {
  EmptyHost host;
  const int series = static_cast<int>(state.range(0));
  for (int i = 0; i < series; ++i) {
    GameObject& obj = host.runtime.createObject("T" + std::to_string(i));
    auto& t = host.runtime.addComponent<Ticker>(obj);
    t.invokeRepeating("tick", 0.01f * static_cast<float>(i % 97), 0.5f + 0.001f * (i % 13));
  }
  host.runtime.step(kFrame);
  for (auto _ : state) host.runtime.step(kFrame);
  state.counters["series"] = series;
}
BENCHMARK(BM_FrameWithRepeatingCalls)->Arg(10000);

// From an empty process state to the first frame of the garage, in process (store in memory).
void BM_SessionStartToGarageFrame(benchmark::State& state) {
  for (auto _ : state) {
    RecordingDisplay display;
    SessionConfig config;
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.logSink = [](std::string_view) {};
    GameSession session(config, display);
    if (auto error = session.start()) {
      state.SkipWithError(error->c_str());
      return;
    }
    while (session.runtime().sceneName() != "Garage") session.runtime().step(kFrame);
    session.runtime().step(kFrame);
  }
}
BENCHMARK(BM_SessionStartToGarageFrame)->Unit(benchmark::kMillisecond);

// The whole program: exec, open a fresh save file, loading scene, garage frame, quit.
void BM_ProcessStartToGarageFrame(benchmark::State& state) {
  const std::string exe = std::string(QB_BINARY_DIR) + "/app/quellborne";
  const std::string dir = "/tmp/qb_bench_start_" + std::to_string(getpid());
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
      execl(exe.c_str(), exe.c_str(), "--headless", "--seconds", "0.2", "--data-dir", dir.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not exit cleanly");
      break;
    }
  }
  std::system(("rm -rf " + dir).c_str());
}
BENCHMARK(BM_ProcessStartToGarageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
