// Every catalogue car on the TestTrack, driven with the keyboard as a player would and measured
// from its telemetry: straight at full throttle, a steering tap at speed, the keyboard's lock at
// 40 and 80 km/h, braking from 100 km/h, steering while braking, and (in the drift handling) a
// slide held at full throttle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "drive/car_spawner.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/input.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/control/vehicle_settings.hpp"
#include "platform/vehicle/physics/telemetry.hpp"
#include "tests/vehicle/slide_driver.hpp"

namespace qb {
namespace {

constexpr float kFrame = 1.0f / 30;

// One run of one car on the TestTrack, its telemetry kept per physics step.
struct TrackRun {
  RecordingDisplay display;
  GameSession session;
  std::vector<TelemetrySample> samples;
  double time = 0;

  TrackRun(int car, HandlingBehaviour behaviour) : session(config(), display) {
    session.store().setInt("SelectedCar", car);
    vehicleSettings(session.runtime()).behaviour = behaviour;
    const auto error = session.start();
    EXPECT_FALSE(error) << *error;
    GameObject* player = session.runtime().findWithTag("Player");
    physics = player ? player->getComponent<CarController>()->physics() : nullptr;
    if (physics)
      physics->setStepObserver([this](const CarPhysics& c, float dt) {
        time += dt;
        samples.push_back(sampleOf(c, time));
      });
  }
  static SessionConfig config() {
    SessionConfig c;
    c.scenesDir = QB_SOURCE_SCENES_DIR;
    c.scene = "TestTrack";
    c.logSink = [](std::string_view) {};
    return c;
  }
  InputState& keys() { return session.runtime().input(); }
  const TelemetrySample& now() const { return samples.back(); }
  // Frames until `done` holds or `seconds` pass; false when time ran out.
  bool until(const std::function<bool(const TelemetrySample&)>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      session.runtime().step(kFrame);
      if (!samples.empty() && done(now())) return true;
    }
    return false;
  }
  void wait(float seconds) {
    until([](const TelemetrySample&) { return false; }, seconds);
  }
  CarPhysics* physics = nullptr;
};

float wrapDeg(float a) { return std::fmod(a + 540.0f, 360.0f) - 180.0f; }

struct Figures {
  test::SlideFigures slide;  // drift behaviour only
  float topKmh = 0, headingDeg = 0, tapSlipDeg = 0, lock40 = 0, lock80 = 0, brakeM = 0,
        brakeTurnDeg = 0;
};

Figures measure(int car, HandlingBehaviour behaviour) {
  Figures f;
  {
    // Full throttle from rest, no steering, to top speed or the end of the straight (a heading
    // within 2 degrees may still take the car off its side before the end).
    TrackRun run(car, behaviour);
    run.keys().press(Key::Up);
    float best = 0, bestAt = 0;
    run.until(
        [&](const TelemetrySample& s) {
          f.headingDeg = std::max(f.headingDeg, std::fabs(wrapDeg(s.headingDeg)));
          if (s.speedKmh > best + 0.5f) best = s.speedKmh, bestAt = static_cast<float>(s.time);
          const bool offTheRoad = s.z > 200 && std::fabs(s.x) > 14;  // 30 m wide
          return s.z > 3400 || offTheRoad || s.time - bestAt > 5;
        },
        60);
    f.topKmh = best;
  }
  {
    // 100 ms of full steering at full throttle at 65 km/h.
    TrackRun run(car, behaviour);
    run.keys().press(Key::Up);
    run.until([](const TelemetrySample& s) { return s.speedKmh >= 65; }, 20);
    run.keys().press(Key::Right);
    run.wait(0.1f);
    run.keys().release(Key::Right);
    const std::size_t from = run.samples.size();
    run.wait(4);
    for (std::size_t i = from; i < run.samples.size(); ++i)
      f.tapSlipDeg = std::max(f.tapSlipDeg, std::fabs(run.samples[i].bodySlipDeg));
  }
  for (float kmh : {40.0f, 80.0f}) {
    // The key held at the mark, the throttle kept down: the lock at about that speed while the
    // car grips (in a slide the lock opens up for the counter-steer).
    TrackRun run(car, behaviour);
    run.keys().press(Key::Up);
    run.until([&](const TelemetrySample& s) { return s.speedKmh >= kmh; }, 20);
    run.keys().press(Key::Right);
    const std::size_t from = run.samples.size();
    run.wait(1.5f);
    float& lock = kmh < 60 ? f.lock40 : f.lock80;
    for (std::size_t i = from; i < run.samples.size(); ++i) {
      const TelemetrySample& s = run.samples[i];
      if (std::fabs(s.speedKmh - kmh) < 5 && std::fabs(s.bodySlipDeg) < 6)
        lock = std::max(lock, std::fabs(s.roadWheelDeg));
    }
  }
  {
    TrackRun run(car, behaviour);
    run.keys().press(Key::Up);
    run.until([](const TelemetrySample& s) { return s.speedKmh >= 105; }, 30);
    run.keys().release(Key::Up);
    run.keys().press(Key::Down);
    run.until([](const TelemetrySample& s) { return s.speedKmh <= 100; }, 2);
    const TelemetrySample start = run.now();
    run.until([](const TelemetrySample& s) { return s.speedKmh < 0.5f; }, 10);
    f.brakeM = std::hypot(run.now().x - start.x, run.now().z - start.z);
  }
  {
    TrackRun run(car, behaviour);
    run.keys().press(Key::Up);
    run.until([](const TelemetrySample& s) { return s.speedKmh >= 80; }, 20);
    run.keys().release(Key::Up);
    run.keys().press(Key::Down);
    run.keys().press(Key::Right);
    const float heading = run.now().headingDeg;
    run.until(
        [&](const TelemetrySample& s) {
          f.brakeTurnDeg = std::max(f.brakeTurnDeg, std::fabs(wrapDeg(s.headingDeg - heading)));
          return s.speedKmh < 5;
        },
        10);
  }
  if (behaviour == HandlingBehaviour::Drift) {
    // A slide held at full throttle by the steering alone, on the skidpad's apron.
    TrackRun run(car, behaviour);
    test::SlideDriver driver;
    run.physics->setController([&](const CarPhysics& c, float dt) { return driver(c, dt); });
    run.physics->setStepObserver(
        [&](const CarPhysics& c, float dt) { f.slide.observe(c, driver, dt); });
    for (int i = 0; i < static_cast<int>(30 / kFrame) && driver.holdingFor() < 6; ++i)
      run.session.runtime().step(kFrame);
  }
  return f;
}

TEST(Handling, EveryCarOnTheTestTrack) {
  int cars = 0;
  {
    TrackRun probe(0, HandlingBehaviour::Default);
    auto* spawner = probe.session.runtime().findComponent<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    cars = static_cast<int>(spawner->cars.size());
  }
  ASSERT_GE(cars, 13);
  // The cities' handling and the arenas' drift handling, which stays on after a drift run.
  for (HandlingBehaviour behaviour : {HandlingBehaviour::Default, HandlingBehaviour::Drift}) {
    for (int car = 0; car < cars; ++car) {
      const bool drift = behaviour == HandlingBehaviour::Drift;
      SCOPED_TRACE(std::to_string(car) + (drift ? " drift handling" : ""));
      const Figures f = measure(car, behaviour);
      std::printf(
          "%s car %2d  top %3.0f km/h  heading %4.2f deg  tap %4.1f deg  lock %4.1f/%4.1f "
          "deg  100-0 %4.1f m  brake+steer %3.0f deg\n",
          drift ? "drift  " : "default", car, f.topKmh, f.headingDeg, f.tapSlipDeg, f.lock40,
          f.lock80, f.brakeM, f.brakeTurnDeg);
      EXPECT_GT(f.topKmh, 150);
      EXPECT_LE(f.headingDeg, 2.0f) << "straight at full throttle";
      EXPECT_LT(f.tapSlipDeg, 15.0f) << "a steering tap does not spin the car";
      EXPECT_LE(f.lock40, 16.5f);
      EXPECT_GE(f.lock40, 10.0f) << "enough lock to turn";
      EXPECT_LE(f.lock80, 9.5f);
      EXPECT_LE(f.brakeM, 40.0f);
      EXPECT_GT(f.brakeTurnDeg, 20.0f) << "a braking car still turns";
      if (!drift) continue;
      const test::SlideFigures& s = f.slide;
      std::printf(
          "        slide %2.0f..%2.0f deg (mean %2.0f), %2.0f -> %2.0f km/h (min %2.0f), "
          "gears %d..%d, drifting %.1f s\n",
          s.minSlipDeg, s.maxSlipDeg, s.meanSlipDeg, s.startKmh, s.endKmh, s.minKmh, s.lowestGear,
          s.highestGear, s.heldSeconds);
      EXPECT_GT(s.meanSlipDeg, 30);
      EXPECT_LT(s.meanSlipDeg, 40);
      EXPECT_GT(s.heldSeconds, 4.9f) << "the slide lasts";
      EXPECT_GE(s.endKmh, s.startKmh - 3.0f * 6.0f) << "at most 3 km/h lost per second";
      EXPECT_LE(s.endKmh, s.startKmh + 6.0f) << "full throttle does not run the slide away";
      EXPECT_GE(s.minKmh, 35.0f);
      EXPECT_LE(s.endKmh, 50.0f);
      EXPECT_EQ(s.highestGear, 2) << "held in second gear";
    }
  }
}

}  // namespace
}  // namespace qb
