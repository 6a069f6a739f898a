/*
 * Opens the CSV file and appends a row from an observer that the followed car's physics calls
 * after each step.
 */
#include "platform/vehicle/control/telemetry_recorder.hpp"

#include <memory>

#include "platform/engine/runtime.hpp"
#include "platform/vehicle/control/car_controller.hpp"
#include "platform/vehicle/physics/telemetry.hpp"

namespace qb {

TelemetryRecorder::TelemetryRecorder(const std::string& file) : out_(file, std::ios::trunc) {
  if (out_) out_ << telemetryHeader() << '\n';
}

void TelemetryRecorder::follow(CarController& car) {
  CarPhysics* physics = car.physics();
  if (!physics || !out_) return;
  // The observer captures a plain pointer to this recorder, which therefore has to outlive its use
  // by the car.
  physics->setStepObserver([this](const CarPhysics& c, float dt) {
    // Advanced first, so a row carries the time at the end of its step.
    time_ += dt;
    ++steps_;
    out_ << telemetryRow(sampleOf(c, time_)) << '\n';
  });
}

TelemetryRecorder* telemetryRecorder(Runtime& runtime) {
  return runtime.services().find<TelemetryRecorder>();
}

bool startTelemetry(Runtime& runtime, const std::string& file) {
  auto recorder = std::make_unique<TelemetryRecorder>(file);
  // Checked before registering, so telemetryRecorder() does not find a recorder whose file failed
  // to open.
  if (!recorder->ok()) return false;
  runtime.services().provide(std::move(recorder));
  return true;
}

}  // namespace qb
