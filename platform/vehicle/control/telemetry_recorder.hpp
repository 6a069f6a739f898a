#pragma once

#include <fstream>
#include <string>

namespace qb {

class CarController;
class Runtime;

// Writes the player car's state to a CSV file, one row per physics step, with a header line.
// Set up once per run from the launch options; the car that starts with the "Player" tag is
// followed, and a car of a reloaded scene carries on the same file and clock.
class TelemetryRecorder {
 public:
  explicit TelemetryRecorder(const std::string& file);
  bool ok() const { return static_cast<bool>(out_); }
  void follow(CarController& car);

 private:
  std::ofstream out_;
  long long steps_ = 0;
  double time_ = 0;  // s of physics time recorded
};

// The run's recorder, or null when no telemetry was asked for.
TelemetryRecorder* telemetryRecorder(Runtime& runtime);
// Asks for telemetry into `file`; returns false when the file cannot be written.
bool startTelemetry(Runtime& runtime, const std::string& file);

}  // namespace qb
