// What the engine sound is made from: the revolutions of every physics step (not one value a
// frame), and each car's voice from its data or from its power and mass.

#include "platform/vehicle/control/engine_sound.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/vehicle/control/physics_scene.hpp"
#include "tests/vehicle_control/yard.hpp"

namespace qb::test {
namespace {

TEST(EngineSound, TheTraceHoldsEveryPhysicsStepsRevolutions) {
  Yard yard;
  const PhysicsWorld& world = physicsScene(yard.host.runtime).world();
  const EngineTrace& trace = yard.car->engineTrace();
  yard.input().press(Key::Up);
  yard.host.frames(15);  // past the launch, where the clutch holds the revolutions
  int framesWithSteps = 0;
  for (int frame = 0; frame < 20; ++frame) {
    const long long stepsBefore = world.stepCount(), tracedBefore = trace.count();
    yard.host.frames(1);
    const long long steps = world.stepCount() - stepsBefore;
    EXPECT_EQ(trace.count() - tracedBefore, steps) << "one value per step, frame " << frame;
    if (steps < 3) continue;
    ++framesWithSteps;
    // Pulling away, the revolutions change within a frame, step by step.
    std::set<float> values;
    for (long long n = tracedBefore; n < trace.count(); ++n) values.insert(trace.at(n).rpm);
    EXPECT_GE(values.size(), 3u) << "frame " << frame;
    EXPECT_EQ(trace.at(trace.count() - 1).throttle, 1.0f);
  }
  EXPECT_GT(framesWithSteps, 10);
  EXPECT_EQ(trace.oldestKept(), trace.count() - EngineTrace::kSteps);
}

TEST(EngineSound, EachCarHasAVoiceFromItsDataOrItsEngineAndMass) {
  Yard yard;
  struct Case {
    const char* preset;
    float mass, power;
    const char* engineVoice;
    const char* expected;
  } cases[] = {
      {"drift", 1080, 0.85f, "", "four"},   // light and mild
      {"drift", 1150, 1.05f, "", "four"},   // the preset's own
      {"drift", 1160, 1.55f, "", "sport"},  // light, strong and high-revving
      {"drift", 1250, 1.45f, "", "v8"},     // heavy and strong
      {"road", 1350, 1.0f, "", "six"},      // heavy and mild
      {"road", 1500, 1.3f, "", "v8"},       // heavy and strong
      {"road", 0, 1.0f, "", "six"},         // the road preset's 1,400 kg
      {"drift", 1080, 0.85f, "v8", "v8"},   // the car's data wins
      {"road", 1500, 1.3f, "sport", "sport"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    CarController& car =
        yard.addCar("Car " + std::to_string(n), {10.0f * static_cast<float>(n), 0, 0});
    car.preset = c.preset;
    car.mass = c.mass;
    car.power = c.power;
    car.engineVoice = c.engineVoice;
    EXPECT_EQ(engineVoiceOf(car), c.expected) << c.preset << " " << c.mass << " kg x" << c.power;
  }
}

}  // namespace
}  // namespace qb::test
