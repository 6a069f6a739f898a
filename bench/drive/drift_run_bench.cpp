// A whole drift-arena run headless with the drift autopilot: wall time against the 100 s of game
// time it covers, and the slowest frame (late in a long drift, thousands of tick series live).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;

void BM_DriftArenaRun(benchmark::State& state) {
  const std::string scene = state.range(0) == 0   ? "DriftArena"
                            : state.range(0) == 1 ? "DriftArena1"
                                                  : "DriftArena2";
  double worstMs = 0;
  for (auto _ : state) {
    RecordingDisplay display;
    SessionConfig config;
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.scene = scene;
    config.driftAutopilot = true;
    config.logSink = [](std::string_view) {};
    GameSession session(config, display);
    if (auto error = session.start()) {
      state.SkipWithError(error->c_str());
      return;
    }
    for (int frame = 0; frame < 104 * 30; ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      session.runtime().step(kFrame);
      worstMs = std::max(
          worstMs,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["x_real_time"] = benchmark::Counter(
      104.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(scene);
}
BENCHMARK(BM_DriftArenaRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qb
