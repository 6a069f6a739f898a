/*
 * Turns a car's state into CSV text: sampleOf takes a snapshot and converts angles from radians to
 * degrees, and telemetryRow prints it. The rows carry no names, so their field order must match
 * telemetryHeader, and a new column has to be added to both at the same place.
 */
#include "platform/vehicle/physics/telemetry.hpp"

#include <cmath>
#include <cstdio>

namespace qb {

namespace {
constexpr float kToDeg = 57.29578f;
}

TelemetrySample sampleOf(const CarPhysics& car, double time) {
  TelemetrySample s;
  s.time = time;
  const Vec3 p = car.position();
  s.x = p.x;
  s.z = p.z;
  s.speedKmh = car.speedKmh();
  const Vec3 f = car.forward();
  // With x as the first argument the angle starts at +z and grows towards +x: a forward of (1, 0,
  // 0) gives 90.
  s.headingDeg = std::atan2(f.x, f.z) * kToDeg;
  s.yawRateDeg = car.yawRate() * kToDeg;
  s.bodySlipDeg = car.bodySlipAngle() * kToDeg;
  const CarInput& in = car.input();
  s.steerInput = in.steer;
  s.roadWheelDeg = car.steerAngle() * kToDeg;
  s.throttle = in.throttle;
  s.brake = in.brake;
  s.handbrake = in.handbrake;
  s.gear = car.gear();
  s.rpm = car.rpm();
  for (int i = 0; i < kWheelCount; ++i) {
    s.slipRatio[i] = car.wheel(i).slipRatio;
    s.slipAngleDeg[i] = car.wheel(i).slipAngle * kToDeg;
  }
  return s;
}

std::string telemetryHeader() {
  return "time_s,x_m,z_m,speed_kmh,heading_deg,yaw_rate_dps,body_slip_deg,steer_input,"
         "road_wheel_deg,throttle,brake,handbrake,gear,rpm,"
         "slip_ratio_fl,slip_ratio_fr,slip_ratio_rl,slip_ratio_rr,"
         "slip_angle_fl_deg,slip_angle_fr_deg,slip_angle_rl_deg,slip_angle_rr_deg";
}

std::string telemetryRow(const TelemetrySample& s) {
  char buf[512];
  // Returns the length written, which sets the row's size without a search for the terminator.
  int n = std::snprintf(
      buf, sizeof buf, "%.4f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%.0f",
      s.time, s.x, s.z, s.speedKmh, s.headingDeg, s.yawRateDeg, s.bodySlipDeg, s.steerInput,
      s.roadWheelDeg, s.throttle, s.brake, s.handbrake, s.gear, s.rpm);
  std::string row(buf, static_cast<std::size_t>(n));
  // Each value brings its own leading comma, so the row ends without one. The wheels follow in
  // index order, all ratios before all angles, as in the header.
  for (float v : s.slipRatio) {
    n = std::snprintf(buf, sizeof buf, ",%.4f", v);
    row.append(buf, static_cast<std::size_t>(n));
  }
  for (float v : s.slipAngleDeg) {
    n = std::snprintf(buf, sizeof buf, ",%.3f", v);
    row.append(buf, static_cast<std::size_t>(n));
  }
  return row;
}

}  // namespace qb
