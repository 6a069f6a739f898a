#pragma once

// One car's state per physics step as a CSV row, for the proving ground and the plot tool.

#include <string>

#include "platform/vehicle/physics/car_physics.hpp"

namespace qb {

// What one row holds; also what the handling checks read without going through text.
struct TelemetrySample {
  double time = 0;         // s since recording began
  float x = 0, z = 0;      // m, position on the ground
  float speedKmh = 0;      // km/h
  float headingDeg = 0;    // degrees about the vertical, 0 along +z, + turning right
  float yawRateDeg = 0;    // degrees/s, + turning right
  float bodySlipDeg = 0;   // degrees, + when the velocity points right of the nose
  float steerInput = 0;    // -1..1, the driver's steering after the ramp
  float roadWheelDeg = 0;  // degrees at the front wheels after aids
  float throttle = 0, brake = 0, handbrake = 0;  // the driver's pedals, 0..1
  int gear = 0;
  float rpm = 0;
  float slipRatio[kWheelCount]{};  // FL, FR, RL, RR
  float slipAngleDeg[kWheelCount]{};
};

TelemetrySample sampleOf(const CarPhysics& car, double time);

// The header line (no newline) and a row (no newline).
std::string telemetryHeader();
std::string telemetryRow(const TelemetrySample& s);

}  // namespace qb
