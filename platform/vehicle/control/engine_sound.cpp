#include "platform/vehicle/control/engine_sound.hpp"

#include <algorithm>

#include "platform/vehicle/control/car_controller.hpp"

namespace qb {

namespace {
constexpr float kHeavy = 1200;         // kg: a big car's engine
constexpr float kHeavyStrong = 0.24f;  // N·m per kg of peak torque: a big engine, not a mild one
constexpr float kSporty = 0.26f;       // N·m per kg: a light car's strong engine
constexpr float kHighRevving = 7000;   // rev/min redline of a sports engine
}  // namespace

std::string defaultEngineVoice(const CarParams& p) {
  float peak = 0;
  for (const TorquePoint& point : p.torqueCurve) peak = std::max(peak, point.torque);
  const float perKg = p.mass > 0 ? peak / p.mass : 0;
  if (p.mass >= kHeavy) return perKg >= kHeavyStrong ? "v8" : "six";
  if (perKg >= kSporty && p.redline >= kHighRevving) return "sport";
  return "four";
}

std::string engineVoiceOf(const CarController& car) {
  return car.engineVoice.empty() ? defaultEngineVoice(car.params()) : car.engineVoice;
}

}  // namespace qb
