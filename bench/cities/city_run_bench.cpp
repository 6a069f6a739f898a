// 100 s of "City With Traffic" headless with the waypoint autopilot lapping the streets, as
// `quellborne --headless --scene "City With Traffic" --script` with "autopilot waypoints" and
// "wait 100" runs it: the scene load, then 3,000 logic frames of 1/30 s (traffic spawning,
// physics and the city's components). Counters: the load's wall time, how many times faster
// than real time the frames ran and the load with them, and the slowest frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/game_session.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/control/autopilot.hpp"
#include "platform/vehicle/control/car_controller.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;  // s
constexpr int kFrames = 100 * 30;

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CityWithTrafficRun(benchmark::State& state) {
  double worstMs = 0, loadMs = 0, framesMs = 0;
  int traffic = 0;
  for (auto _ : state) {
    RecordingDisplay display;
    SessionConfig config;
    config.scenesDir = QB_SOURCE_SCENES_DIR;
    config.scene = "City With Traffic";
    config.logSink = [](std::string_view) {};
    const auto load = std::chrono::steady_clock::now();
    GameSession session(config, display);
    if (auto error = session.start()) {
      state.SkipWithError(error->c_str());
      return;
    }
    loadMs += msSince(load);
    GameObject* player = session.runtime().findWithTag("Player");
    auto* controller = player ? player->getComponent<CarController>() : nullptr;
    if (!controller) {
      state.SkipWithError("no player car");
      return;
    }
    engageAutopilot(*controller, AutopilotMode::Waypoints);
    for (int frame = 0; frame < kFrames; ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      session.runtime().step(kFrame);
      const double ms = msSince(t0);
      framesMs += ms;
      worstMs = std::max(worstMs, ms);
    }
    traffic = 0;
    for (GameObject* o : session.runtime().findAllWithTag("Traffic")) traffic += o ? 1 : 0;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadMs / runs;
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["x_real_time"] = 100.0 * 1000.0 * runs / framesMs;
  state.counters["x_real_time_with_load"] = 100.0 * 1000.0 * runs / (framesMs + loadMs);
  state.counters["traffic_cars"] = traffic;
}
BENCHMARK(BM_CityWithTrafficRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qb
